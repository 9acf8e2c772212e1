// The completion screen's title: a random word of praise that slides into place.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Text;

class CompleteText : public Component {
public:
    // The praise words; one is chosen with equal chance each time the title is shown.
    static constexpr std::array<const char*, 13> kWords{
        "WONDERFUL!",  "EPIC!",     "AWESOME!",   "INCREDIBLE!", "BEAUTIFUL!", "MARVELOUS!", "AMAZING!",
        "PHENOMENAL!", "FABULOUS!", "FANTASTIC!", "IMPRESSIVE!", "BRILLIANT!", "EXCELLENT!"};

    // Set by the template: the face of the title; the title's own text and the rest of its children are the
    // halo round it, and show the same word.
    Ref<Text> text;

    // Chooses the word now and slides the title to its place after `delayTime` seconds.
    void Show(float delayTime);
};

}  // namespace wp
