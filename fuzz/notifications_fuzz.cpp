// Feeds arbitrary bytes to the notification store's reader: it must never crash, and a schedule it accepts
// must write out and read back as the same schedule.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sdk/LocalNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto stored =
        wp::LocalNotifications::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!stored)
        return 0;
    for (const auto* list : {&stored->pending, &stored->displayed})
        for (const auto& e : *list)
            if (e.id < 1 || e.id == std::numeric_limits<int>::max())
                __builtin_trap();  // the next id is always one more
    const std::string written = wp::LocalNotifications::Serialize(*stored);
    const auto again = wp::LocalNotifications::Parse(written);
    if (!again || wp::LocalNotifications::Serialize(*again) != written)
        __builtin_trap();
    return 0;
}
