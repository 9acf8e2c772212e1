// The widgets of the user interface as data: text, image, button and toggle. The back end draws them and
// turns presses into Press() calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class Text : public Component {
public:
    enum class Alignment { Left, Center, Right };
    std::string text;
    float fontSize = 36;  // layout units
    Color color = Color::Black();
    Alignment alignment = Alignment::Center;
    bool bold = false;
    // A paragraph wraps at spaces to its box's width; any other text stays on one line, its size shrunk as
    // far as needed to fit its box.
    bool paragraph = false;
    // Set by the back end that draws the text: the lines it was drawn on at the last frame (0: not drawn).
    int renderedLines = 0;
    // ... and the pixel size it was drawn at (a text too wide for its box is drawn smaller than it is asked).
    int renderedSize = 0;
};

class Image : public Component {
public:
    std::string sprite;  // name of an image in Resources; empty: a plain rectangle of `color`
    Color color = Color::White();
};

class Button : public Component {
public:
    bool interactable = true;
    // Handlers bound by the scene set-up, run in order on every press.
    std::vector<std::function<void()>> onClick;
    // Presses the button as the player would; false when it is not interactable or not shown.
    bool Press();
    double lastPressTime = -1;  // game time of the last accepted press, for the pressed look
};

class ToggleGroup : public Component {};

class Toggle : public Component {
public:
    bool isOn() const { return isOn_; }
    // Changes the state and runs the handlers when it changed; a toggle in a group switches the others off.
    void SetIsOn(bool on);
    ToggleGroup* toggleGroup = nullptr;
    bool interactable = true;
    std::vector<std::function<void(bool)>> onValueChanged;
    // A press flips the toggle (a grouped toggle that is on stays on).
    bool Press();

private:
    bool isOn_ = false;
};

}  // namespace wp
