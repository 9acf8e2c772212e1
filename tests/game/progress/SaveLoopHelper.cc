// A stand-in for a game that saves all the time: loads the save in the given data directory, then raises
// achievedLevel and saves, forever, printing each level once its save has returned. The crash test kills it.
#include <cstdio>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data directory>\n", argv[0]);
        return 2;
    }
    wp::Parameters p;
    p.startRandomLevelRange = 10;
    p.skinSprites = {"SkinSprite0", "SkinSprite1", "SkinSprite2"};
    p.backgroundSprites = {"BackgroundSprite0", "BackgroundSprite1"};
    wp::Parameters::Set(p);
    wp::Engine engine{wp::AppData(argv[1]), wp::Resources(argv[1])};
    wp::SaveDataManager::Load(engine);
    for (;;) {
        ++wp::SaveDataManager::saveData->achievedLevel;
        if (!wp::SaveDataManager::Save(engine))
            return 1;
        std::printf("%d\n", wp::SaveDataManager::saveData->achievedLevel);
        std::fflush(stdout);
    }
}
