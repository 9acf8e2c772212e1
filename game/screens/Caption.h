// A fixed text on screen, written from the catalogue in the player's language and written again when the
// language changes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace wp {

class Caption : public Component {
public:
    std::string key;  // the English text, the catalogue's key

    // Writes the text now (the scene set-up calls it so that the text is there before the first frame).
    void Write();

protected:
    // Runs every frame: a language switched since the last writing is written.
    void OnFrame() override;

private:
    std::uint64_t revision_ = ~std::uint64_t{0};
};

}  // namespace wp
