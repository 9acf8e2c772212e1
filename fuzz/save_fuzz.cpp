// Feeds arbitrary bytes to the save-file loader: it must never crash, whatever record it makes of them (kept,
// repaired member by member, or a new game) must write out within the read limit and read back as the same,
// fully valid record, and a repair names only members of the record, each once.
#include <cstddef>
#include <cstdint>
#include <string>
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
    if (parsed.repaired.size() > wp::SaveData::kMemberCount)
        __builtin_trap();
    for (std::size_t i = 1; i < parsed.repaired.size(); ++i)
        if (parsed.repaired[i] == parsed.repaired[i - 1])
            __builtin_trap();
    const std::string written = wp::SaveDataManager::Serialize(parsed.data);
    if (written.size() > wp::SaveDataManager::kMaxFileBytes)
        __builtin_trap();
    const auto again = wp::SaveDataManager::Parse(written, fresh);
    if (again.outcome != Outcome::Valid || !(again.data == parsed.data))
        __builtin_trap();
    return 0;
}
