#include "game/art/ArtCache.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DurableFile.h"
#include "platform/FileInput.h"

namespace wp {

namespace {

// "WPART", a format number, the art version, the count of pictures; then per picture its name, width,
// height and pixels; then a checksum of everything before it.
constexpr std::string_view kMagic = "WPART\x02";

// FNV-1a over eight bytes at a time: a damaged byte anywhere changes it, at the speed of a memory read.
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return h;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// Reads forward through the file's bytes; every read past the end fails.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool U32(std::uint32_t& v) {
        if (bytes.size() - at < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(
                     static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
        at += 4;
        return true;
    }
    bool Take(std::size_t n, std::string_view& out) {
        if (bytes.size() - at < n)
            return false;
        out = bytes.substr(at, n);
        at += n;
        return true;
    }
};

}  // namespace

std::optional<std::string> ArtCache::Read(const std::filesystem::path& path, std::string_view artVersion,
                                          Resources& into, const RunAll& runAll) {
    // Mapped rather than copied: the pictures' pixels are copied once, from the file straight into them.
    const FileInput::Mapped file = FileInput::Map(path, kMaxBytes);
    if (!file.ok())
        return file.error;
    std::string_view bytes = file.bytes;
    const std::string damaged = "art cache " + path.string() + " is damaged";
    if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic)
        return damaged;
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    Reader r{bytes.substr(0, bytes.size() - 8), kMagic.size()};
    // The index first (names, sizes, where each picture's pixels lie); what it says counts only once the
    // checksum holds.
    struct Entry {
        std::string_view name, pixels;
        std::uint32_t w = 0, h = 0;
    };
    std::vector<Entry> entries;
    std::uint32_t versionLength = 0, count = 0;
    std::string_view version;
    bool wellFormed = r.U32(versionLength) && r.Take(versionLength, version) && r.U32(count);
    for (std::uint32_t i = 0; wellFormed && i < count; ++i) {
        std::uint32_t nameLength = 0;
        Entry e;
        wellFormed = r.U32(nameLength) && r.Take(nameLength, e.name) && r.U32(e.w) && r.U32(e.h) && e.w > 0 &&
                     e.h > 0 && e.w <= 4096 && e.h <= 4096 && r.Take(std::size_t{e.w} * e.h * 4, e.pixels);
        entries.push_back(e);
    }
    wellFormed = wellFormed && r.at == r.bytes.size();
    const bool wanted = wellFormed && version == artVersion;
    // The checksum and the copies into the pictures as parts that may run at once: each part copies a run
    // of pictures of about 3 MB.
    std::vector<std::shared_ptr<Bitmap>> pictures(entries.size());
    bool intact = false;
    std::vector<std::function<void()>> parts{[&] { intact = Checksum(r.bytes) == stored; }};
    constexpr std::size_t kPartBytes = 3u << 20;
    for (std::size_t first = 0; wanted && first < entries.size();) {
        std::size_t last = first, partBytes = 0;
        while (last < entries.size() && (last == first || partBytes < kPartBytes))
            partBytes += entries[last++].pixels.size();
        parts.emplace_back([&entries, &pictures, first, last] {
            for (std::size_t i = first; i < last; ++i) {
                auto b = std::make_shared<Bitmap>();
                b->width = static_cast<int>(entries[i].w);
                b->height = static_cast<int>(entries[i].h);
                b->rgba.assign(entries[i].pixels.begin(), entries[i].pixels.end());
                pictures[i] = std::move(b);
            }
        });
        first = last;
    }
    if (runAll) {
        runAll(parts);
    } else {
        for (const std::function<void()>& part : parts)
            part();
    }
    if (!intact || !wellFormed)
        return damaged;
    if (version != artVersion)
        return "art cache " + path.string() + " holds another art version";
    for (std::size_t i = 0; i < entries.size(); ++i)
        into.RegisterImage(std::string(entries[i].name), std::move(pictures[i]));
    return std::nullopt;
}

bool ArtCache::Holds(const std::filesystem::path& path, std::string_view artVersion) {
    const FileInput::Mapped file = FileInput::Map(path, kMaxBytes);
    Reader r{file.bytes, kMagic.size()};
    std::uint32_t versionLength = 0;
    std::string_view version;
    return file.ok() && file.bytes.substr(0, kMagic.size()) == kMagic && r.U32(versionLength) &&
           r.Take(versionLength, version) && version == artVersion;
}

std::optional<std::string> ArtCache::Write(const std::filesystem::path& path, std::string_view artVersion,
                                           const Resources& from) {
    std::string out(kMagic);
    PutU32(out, static_cast<std::uint32_t>(artVersion.size()));
    out += artVersion;
    PutU32(out, static_cast<std::uint32_t>(from.images().size()));
    for (const auto& [name, b] : from.images()) {
        PutU32(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        PutU32(out, static_cast<std::uint32_t>(b->width));
        PutU32(out, static_cast<std::uint32_t>(b->height));
        out.append(reinterpret_cast<const char*>(b->rgba.data()), b->rgba.size());
    }
    std::uint64_t sum = Checksum(out);
    out.append(reinterpret_cast<const char*>(&sum), 8);
    return DurableFile::Write(path, out);
}

}  // namespace wp
