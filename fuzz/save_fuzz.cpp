// Feeds arbitrary bytes to the save-file loader: it must never crash, and whatever record it makes of them
// must write out and read back as the same, fully valid record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"

namespace {

bool InstallCatalogue() {
    wp::Parameters p;
    p.startRandomLevelRange = 10;
    p.skinSprites = {"SkinSprite0", "SkinSprite1", "SkinSprite2"};
    p.backgroundSprites = {"BackgroundSprite0", "BackgroundSprite1"};
    wp::Parameters::Set(p);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = InstallCatalogue();
    (void)installed;
    using Outcome = wp::SaveDataManager::Parsed::Outcome;
    const wp::SaveData fresh;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = wp::SaveDataManager::Parse(text, fresh);
    if (parsed.outcome == Outcome::Unreadable && !(parsed.data == fresh))
        __builtin_trap();
    if (parsed.outcome == Outcome::Valid && !parsed.repaired.empty())
        __builtin_trap();
    if (parsed.repaired.size() > 12)
        __builtin_trap();
    const auto again = wp::SaveDataManager::Parse(wp::SaveDataManager::Serialize(parsed.data), fresh);
    if (again.outcome != Outcome::Valid || !(again.data == parsed.data))
        __builtin_trap();
    return 0;
}
