// Keyboard play: the arrow keys move a focus ring over the cards and the buttons in reading order, Tab cycles
// the controls, Space or Enter presses the focused one, Esc opens the pause menu in the game, goes back in
// the shop and closes a page of the menu. One in each scene.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Keyboard.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace wp {

class Button;
class Card;
class DailyBonusCanvas;
class SceneObject;
class Toggle;

class KeyboardNavigator : public Component {
public:
    // What the ring can stand on: a button, a switch, or a card on the table.
    struct Item {
        Ref<SceneObject> object;
        Button* button = nullptr;
        Toggle* toggle = nullptr;
        Card* card = nullptr;
        Rect rect;         // screen pixels
        std::string name;  // the button's object name or the card's code
    };
    // The focusable things now, in reading order: the open menu page's buttons, else the HUD's and the
    // screens' buttons and (unless `controlsOnly`) the cards.
    std::vector<Item> Items(bool controlsOnly) const;

protected:
    // Runs every frame, also while the clock is held: takes the keys and keeps the ring on its target.
    void OnFrame() override;

private:
    void Key(Keyboard::Key key);
    void Escape();
    void Move(Keyboard::Key key, const std::vector<Item>& items);
    void Press(const Item& item);
    void Publish(const std::vector<Item>& items);
    // The daily-bonus dialog while it shows over the scene, else null.
    DailyBonusCanvas* OpenDialog() const;

    Ref<SceneObject> focused_;
    Rect lastRect_;          // where the focused thing last stood: a matched card's place keeps the ring near
    bool hadFocus_ = false;  // lastRect_ holds such a place
    bool visible_ = false;   // the ring shows once a key has moved it, and goes at a pointer press
    bool pressedCard_ = false;  // a key pressed a card through the pointer, taken in the next frame
    Ref<SceneObject> beneath_;  // what the ring stood on before the pause menu or a dialog took it
    bool overlaid_ = false;     // the pause menu or a dialog showed at the last frame

    // The scene's daily-bonus dialog, looked for at the first frame that asks.
    mutable Ref<SceneObject> dialog_;
    mutable bool dialogSought_ = false, dialogFound_ = false;
};

}  // namespace wp
