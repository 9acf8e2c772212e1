/*
 * Switches between the menu's pages, shrinks them to the window and changes the player's settings.
 * Opening, stepping back and closing all go through Show, which sets the current page, the visible
 * objects and the clock hold together; while a page shows, each frame calls Fit. The settings
 * handlers change one value each and end in Store, which saves it, applies it to the audio and
 * rewrites the labels.
 */
#include "game/screens/PauseMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/services/TinyAudio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp {

Ref<PauseMenu> PauseMenu::instance;

namespace {
// Layout units a page keeps clear above and below it when it is shrunk to fit.
constexpr float kMargin = 16;
}  // namespace

void PauseMenu::OnCreated() {
    instance = Ref<PauseMenu>(this);
    // Also hides whatever pages and shade the layout left active.
    Show(Panel::None);
}

void PauseMenu::OnDestroyed() {
    engine().HoldClock(this, false);
}

namespace {
// Walks the whole subtree, inactive objects included, and records the object itself before its
// children. It reads the present sizes, so it must run before anything is scaled.
void CollectParts(SceneObject& o, std::vector<PauseMenu::Part>& parts, std::vector<PauseMenu::Words>& words) {
    if (auto* r = o.GetComponent<RectTransform>())
        parts.push_back({Ref<RectTransform>(*r), r->anchoredPosition, r->sizeDelta});
    if (auto* t = o.GetComponent<Text>())
        words.push_back({Ref<Text>(*t), t->fontSize});
    for (const auto& ch : o.children())
        CollectParts(*ch, parts, words);
}
}  // namespace

void PauseMenu::OnFrame() {
    if (shown())
        Fit();
}

void PauseMenu::Fit() {
    SceneObject* page = activePanel();
    auto* rect = page ? page->GetComponent<RectTransform>() : nullptr;
    if (!rect)
        return;
    // Taken once, while the pages still have their full size; measuring again after a shrink would
    // take the small sizes for full ones. All pages are recorded together because they share one
    // scale.
    if (parts_.empty())
        for (const Ref<SceneObject>& p : {pausePanel, settingsPanel, helpPanel})
            if (p)
                CollectParts(*p, parts_, words_);
    auto fullSize = [&](const std::vector<Part>& from) {
        for (const Part& p : from)
            if (p.rect.get() == rect)
                return p.size;
        // A page that is not in the list gives a zero size, which the code below takes as nothing
        // to fit.
        return Vector2{};
    };
    // A page may take the window's height above the banner strip (where it stands) and its width, but for
    // a margin all round; a larger one is shrunk as a whole.
    const Screen& screen = engine().screen;
    // In the units of the menu's canvas, which a tiny window draws at the HUD's larger scale.
    const Canvas* canvas = rect->canvas();
    const float k = canvas ? canvas->scaleFactor() : Screen::ScaleFor(screen.width, screen.height);
    const float roomHeight = static_cast<float>(screen.height) -
                             Screen::BannerHeight(screen.width, screen.height) - 2 * kMargin * k;
    const float roomWidth = static_cast<float>(screen.width) - 2 * kMargin * k;
    // Gives the largest scale up to 1 at which the page fits both ways. With k = 2 and 800 pixels
    // of room, a page 500 units high needs 1000 pixels, so it gets 0.8 if its width allows.
    auto fit = [&](Vector2 size) {
        if (size.x <= 0 || size.y <= 0)
            return 1.0f;
        return std::min({1.0f, roomHeight / (size.y * k), roomWidth / (size.x * k)});
    };
    float scale = fit(fullSize(parts_));
    // In two columns where that shows the page larger.
    bool wide = false;
    if (const Vector2 wideSize = fullSize(widePages); wideSize.x > 0) {
        const float wideScale = fit(wideSize);
        // Two columns must win by a clear margin: when both layouts fit at 1, the page stays in
        // one column.
        wide = wideScale > scale + 1e-3f;
        if (wide)
            scale = wideScale;
    }
    // The starting values, scale 1 and one column, describe the layout as built, so a page that
    // fits is left untouched. Otherwise the parts are rewritten only when the result changes.
    if (std::fabs(scale - scale_) < 1e-3f && wide == wide_)
        return;
    scale_ = scale;
    wide_ = wide;
    for (const Part& p : parts_) {
        if (!p.rect)
            continue;
        // Parts without an entry in widePages keep their one-column place, scaled like the rest.
        const Part* at = &p;
        if (wide)
            for (const Part& w : widePages)
                if (w.rect == p.rect)
                    at = &w;
        // Computed from the recorded full size, not from the current one, so repeated resizing
        // does not add up and a larger window restores the page.
        p.rect->anchoredPosition = at->position * scale;
        p.rect->sizeDelta = at->size * scale;
    }
    for (const Words& w : words_)
        if (w.text)
            w.text->fontSize = w.fontSize * scale;
}

SceneObject* PauseMenu::activePanel() const {
    switch (panel_) {
        case Panel::Pause:
            return pausePanel.get();
        case Panel::Settings:
            return settingsPanel.get();
        case Panel::Help:
            return helpPanel.get();
        case Panel::None:
            break;
    }
    return nullptr;
}

// The one place that changes panel_. Any page or label may be unset and is then skipped.
void PauseMenu::Show(Panel panel) {
    panel_ = panel;
    if (pausePanel)
        pausePanel->SetActive(panel == Panel::Pause);
    if (settingsPanel)
        settingsPanel->SetActive(panel == Panel::Settings);
    if (helpPanel)
        helpPanel->SetActive(panel == Panel::Help);
    // The menu's own ground: shown with any page.
    for (const auto& child : sceneObject().children())
        if (child->name() == "shade")
            child->SetActive(panel != Panel::None);
    engine().HoldClock(this, panel != Panel::None);
    if (panel == Panel::Settings)
        Refresh();
}

void PauseMenu::Open(Panel panel) {
    // Asking for None still opens the pause page; closing is left to Close and Back.
    Show(panel == Panel::None ? Panel::Pause : panel);
}

void PauseMenu::Back() {
    Show(panel_ == Panel::Settings || panel_ == Panel::Help ? Panel::Pause : Panel::None);
}

void PauseMenu::Close() {
    Show(Panel::None);
}

void PauseMenu::OnQuit() {
    engine().RequestQuit();
}

void PauseMenu::Refresh() {
    const Settings& s = engine().settings;
    const Catalogue& texts = engine().catalogue;
    auto onOff = [&](const Ref<Text>& label, bool on) {
        if (label)
            label->text = texts.Get(on ? "ON" : "OFF");
    };
    onOff(effectsValue, s.effects);
    onOff(musicValue, s.music);
    onOff(vibrationValue, s.vibration);
    onOff(motionValue, s.reducedMotion);
    if (volumeValue)
        volumeValue->text = std::to_string(static_cast<int>(std::lround(s.volume * 100))) + " %";
    if (languageValue) {
        // The language code stands as the label unless the list has a name for it.
        languageValue->text = texts.language();
        for (const Catalogue::Language& l : Catalogue::Languages())
            if (texts.language() == l.code)
                languageValue->text = l.name;
    }
}

// A failed save is only logged: the changed setting still applies for this run.
void PauseMenu::Store() {
    if (auto error = SettingsStore::Save(engine().appData, engine().settings))
        engine().log.Warning("Settings: " + *error);
    TinyAudio::ApplySettings();
    Refresh();
}

void PauseMenu::OnEffects() {
    engine().settings.effects = !engine().settings.effects;
    Store();
}

void PauseMenu::OnMusic() {
    engine().settings.music = !engine().settings.music;
    Store();
}

void PauseMenu::OnVolume() {
    // Steps of a fifth, round from full to silent and up again.
    float& v = engine().settings.volume;
    // Rounds to the nearest fifth first, so a stored value between steps joins the cycle: 0.5
    // gives step 3 and moves on to 0.8, while 1.0 gives step 5 and wraps to 0.
    const int step = static_cast<int>(std::lround(v * 5));
    v = step >= 5 ? 0.0f : static_cast<float>(step + 1) / 5;
    Store();
}

void PauseMenu::OnVibration() {
    engine().settings.vibration = !engine().settings.vibration;
    Store();
}

void PauseMenu::OnMotion() {
    engine().settings.reducedMotion = !engine().settings.reducedMotion;
    Store();
}

void PauseMenu::OnLanguage() {
    const auto& languages = Catalogue::Languages();
    // A current language missing from the list counts as the first entry, so the next press goes
    // on from there; the last entry wraps round to the first.
    std::size_t at = 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (engine().catalogue.language() == languages[i].code)
            at = i;
    engine().settings.language = languages[(at + 1) % languages.size()].code;
    // The catalogue switches before Store, whose Refresh writes the labels from it; the other way
    // round they would show the previous language.
    engine().catalogue.Use(engine().settings.language, engine().resources.root() / "locale", engine().log);
    Store();
}

}  // namespace wp
