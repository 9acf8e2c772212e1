/*
 * Checks the title's colour against the floor once, at creation, and switches the ring's live
 * copies on or off together.
 */
#include "game/screens/TitleHalo.h"

#include "game/screens/FloorRim.h"
#include "platform/SceneObject.h"

namespace wp {

bool TitleHalo::ReadsOnTheFloor() const {
    return StandsOutOnTheFloor(engine(), face, kReads);
}

void TitleHalo::OnCreated() {
    const bool show = !ReadsOnTheFloor();
    for (const Ref<SceneObject>& copy : ring)
        if (copy)
            copy->SetActive(show);
}

}  // namespace wp
