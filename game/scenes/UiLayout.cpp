/*
 * Builds interface objects in layers: first a child with a rectangle, then the text or behaviour
 * on it. Stretched spans the parent with its anchors, so sizeDelta there is a difference from the
 * parent's size, while in Widget, whose anchors coincide, it is the size itself. PillLabel and
 * ClearLeft rely on that difference being negative to leave margins.
 */
#include "game/scenes/UiLayout.h"

#include <algorithm>

#include "game/scenes/AboveBanner.h"
#include "game/screens/Caption.h"
#include "game/services/TinyAudio.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

SceneObject& UiLayout::Widget(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                              Vector2 size) {
    SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

SceneObject& UiLayout::Stretched(SceneObject& parent, const std::string& name) {
    SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return o;
}

SceneObject& UiLayout::AboveBanner(SceneObject& parent) {
    SceneObject& o = Stretched(parent, "content");
    o.AddComponent<wp::AboveBanner>().Fit();
    return o;
}

Text& UiLayout::PillLabel(SceneObject& pill, const std::string& words, float fontSize, Color color) {
    auto* pillRect = pill.GetComponent<RectTransform>();
    // sizeDelta.y is the pill's height only when its vertical anchors coincide, as Widget sets
    // them. A pill 100 units tall gives 40 units of margin at each end.
    const float inset = PillInset(pillRect ? pillRect->sizeDelta.y : 0);
    SceneObject& o = Stretched(pill, "label");
    o.GetComponent<RectTransform>()->sizeDelta = {-2 * inset, 0};
    return Label(o, words, fontSize, color);
}

void UiLayout::ClearLeft(SceneObject& label, float left) {
    auto* rect = label.GetComponent<RectTransform>();
    if (!rect)
        return;
    // The right edge stays where it is: -sizeDelta.x / 2 - anchoredPosition.x from the pill's right end.
    const float right = -rect->sizeDelta.x / 2 - rect->anchoredPosition.x;
    // With a margin of 40 on both sides and `left` 90, the width difference goes from -80 to -130
    // and the centre moves by 25: the left margin is 65 + 25 = 90, the right one still 65 - 25 =
    // 40.
    rect->sizeDelta.x = -(left + right);
    rect->anchoredPosition.x = (left - right) / 2;
}

Text& UiLayout::Label(SceneObject& o, const std::string& words, float fontSize, Color color, bool bold) {
    auto& text = o.AddComponent<Text>();
    text.text = words;
    // Words (not figures, not an empty label a component fills) come from the catalogue.
    if (std::any_of(words.begin(), words.end(),
                    [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); })) {
        // The Text has to be on the object already, because Write looks it up there to replace the
        // raw words.
        auto& caption = o.AddComponent<Caption>();
        caption.key = words;
        caption.Write();
    }
    text.fontSize = fontSize;
    text.color = color;
    text.bold = bold;
    return text;
}

Button& UiLayout::ClickSound(Button& button) {
    // Put at the front, so the sound comes first even when handlers were added before this call.
    button.onClick.insert(button.onClick.begin(), [] { TinyAudio::PlaySE(TinyAudio::SE::Button); });
    return button;
}

}  // namespace wp
