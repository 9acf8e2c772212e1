// Cost of the save store's steps on a record of the shipped catalogue sizes: writing the text, a scene
// start's load (read, parse, check), and a full durable save (temporary file, fsync, rename, directory
// fsync).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

namespace fs = std::filesystem;

// A played-in record: 15 skins, 10 backgrounds, a full level log.
SaveData PlayedRecord() {
    Parameters p;
    p.startRandomLevelRange = 10;
    for (int i = 0; i < 15; ++i)
        p.skinSprites.push_back("SkinSprite" + std::to_string(i));
    for (int i = 0; i < 10; ++i)
        p.backgroundSprites.push_back("BackgroundSprite" + std::to_string(i));
    Parameters::Set(p);
    SaveData d;
    d.isFirstTime = false;
    d.achievedLevel = 137;
    d.coins = 4850;
    d.achievedLevelLog = {12, 40, 7, 88, 63, 21, 95, 3, 56, 70};
    d.randomLevel = 44;
    d.hasSkins.assign(15, false);
    d.hasSkins[0] = d.hasSkins[3] = d.hasSkins[13] = true;
    d.hasBackgrounds.assign(10, false);
    d.hasBackgrounds[0] = d.hasBackgrounds[8] = true;
    return d;
}

void BM_Serialize(benchmark::State& state) {
    const SaveData d = PlayedRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDataManager::Serialize(d));
}
BENCHMARK(BM_Serialize);

void BM_Parse(benchmark::State& state) {
    const SaveData d = PlayedRecord();
    const std::string text = SaveDataManager::Serialize(d);
    const SaveData fresh;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDataManager::Parse(text, fresh));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse);

// What every scene start pays: the file read, parsed, checked and made the live record (nothing to write).
void BM_Load(benchmark::State& state) {
    const SaveData d = PlayedRecord();
    // Beside the other temporary files: on the same file system as real saves would be on a desktop.
    const TempFolder dir("wardrobe-pairs-bench");
    Engine engine{AppData(dir.path()), Resources(dir.path())};
    std::ofstream(SaveDataManager::GetSaveDataFilePath(engine), std::ios::binary)
        << SaveDataManager::Serialize(d);
    for (auto _ : state)
        SaveDataManager::Load(engine);
    if (!(*SaveDataManager::saveData == d))
        state.SkipWithError("the load changed the record");
}
BENCHMARK(BM_Load);

void BM_SaveDurable(benchmark::State& state) {
    // Beside the other temporary files: on the same file system as real saves would be on a desktop.
    const TempFolder dir("wardrobe-pairs-bench");
    Engine engine{AppData(dir.path()), Resources(dir.path())};
    SaveDataManager::saveData = std::make_unique<SaveData>(PlayedRecord());
    for (auto _ : state) {
        ++SaveDataManager::saveData->coins;
        if (!SaveDataManager::Save(engine))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveDurable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wp

BENCHMARK_MAIN();
