// The floor of the stage, showing the background the player equipped in the shop.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Material.h"

namespace wp {

class Ground : public Component {
public:
    // Set by the scene: the one floor material that premium backgrounds share.
    std::shared_ptr<Material> premiumGroundMaterial;
    std::int32_t id = 0;                 // the equipped background; 0 to 6 plain colours, 7 and up textures
    std::shared_ptr<Material> material;  // the floor's own copy, made for plain colours only

    // Dresses the floor in the equipped background.
    void Init();

protected:
    // Runs once when the scene's objects are created, before the level is shown.
    void OnCreated() override { Init(); }
    // Lets go of the private copy.
    void OnDestroyed() override;

private:
    bool CheckPremium() const { return id > 6; }
};

}  // namespace wp
