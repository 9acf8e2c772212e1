// The skin equipped in the shop on the avatar from the first frame, and fifteen skins that differ in shape,
// not in colour alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/art/GameArt.h"
#include "game/flow/GameSystem.h"
#include "game/progress/SaveDataManager.h"
#include "game/stage/Player.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

class SkinLookTest : public ::testing::TestWithParam<int> {
protected:
    test::HeadlessGame game;
};

TEST_P(SkinLookTest, TheAvatarWearsTheEquippedSkinFromItsFirstFrame) {
    const int id = GetParam();
    GameArt::Register(game.engine());
    SaveDataManager::Load(game.engine());
    SaveDataManager::saveData->equipSkinId = id;
    SaveDataManager::Save(game.engine());
    game.Start();
    ASSERT_TRUE(GameSystem::instance && GameSystem::instance->player);
    SceneObject& figure = GameSystem::instance->player->sceneObject();
    SceneObject* bodyObject = figure.FindChild("Body");
    ASSERT_NE(bodyObject, nullptr);
    auto* body = bodyObject->GetComponent<SkinnedMeshRenderer>();
    const GameArt::SkinLook look = GameArt::Skin(id);
    const Color tone = body->sharedMaterials[0]->color();
    EXPECT_FLOAT_EQ(tone.r, look.tone.r);
    EXPECT_FLOAT_EQ(tone.b, look.tone.b);
    EXPECT_EQ(body->mesh, game.engine().resources.FindMesh(GameArt::AvatarBodyMesh(look.hairStyle)));
    EXPECT_EQ(bodyObject->FindChild("Crown") != nullptr, look.premium);
    // The garments' skin parts take the same tone.
    auto* top = figure.FindChild("Tops")->FindChild("Tops0")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_FLOAT_EQ(top->sharedMaterials[0]->color().g, look.tone.g);
}
INSTANTIATE_TEST_SUITE_P(Skins, SkinLookTest, ::testing::Values(0, 4, 12, 13, 14),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "skin" + std::to_string(info.param);
                         });

// Where a picture's edges lie: a pixel whose brightness or opacity differs from its right or lower neighbour.
std::vector<bool> Edges(const Bitmap& b) {
    std::vector<bool> out(static_cast<std::size_t>(b.width * b.height), false);
    auto at = [&b](int x, int y, int c) {
        return static_cast<int>(b.rgba[static_cast<std::size_t>((y * b.width + x) * 4 + c)]);
    };
    auto differs = [&](int x0, int y0, int x1, int y1) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(at(x0, y0, c) - at(x1, y1, c)) > 24)
                return true;
        return false;
    };
    for (int y = 0; y + 1 < b.height; ++y)
        for (int x = 0; x + 1 < b.width; ++x)
            out[static_cast<std::size_t>(y * b.width + x)] =
                differs(x, y, x + 1, y) || differs(x, y, x, y + 1);
    return out;
}

TEST(SkinPictures, NoTwoSkinsAreToldApartByColourAlone) {
    test::HeadlessGame game;
    GameArt::Register(game.engine());
    std::vector<std::vector<bool>> edges;
    for (int id = 0; id < 15; ++id) {
        auto picture = game.engine().resources.FindImage("SkinSprite" + std::to_string(id));
        ASSERT_NE(picture, nullptr) << id;
        edges.push_back(Edges(*picture));
    }
    for (int a = 0; a < 15; ++a)
        for (int b = a + 1; b < 15; ++b) {
            std::size_t differ = 0;
            for (std::size_t i = 0; i < edges[static_cast<std::size_t>(a)].size(); ++i)
                differ += edges[static_cast<std::size_t>(a)][i] != edges[static_cast<std::size_t>(b)][i];
            // Shapes, not shades: a hairstyle or an accessory moves a good number of edges.
            EXPECT_GT(differ, 60u) << "skins " << a << " and " << b;
        }
}

}  // namespace
}  // namespace wp
