/*
 * Looks the key up again only when the catalogue's revision differs from the one noted at the last
 * writing.
 */
#include "game/screens/Caption.h"

#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace wp {

void Caption::Write() {
    revision_ = engine().catalogue.revision();
    if (auto* text = GetComponent<Text>())
        text->text = engine().catalogue.Get(key);
}

void Caption::OnFrame() {
    if (revision_ != engine().catalogue.revision())
        Write();
}

}  // namespace wp
