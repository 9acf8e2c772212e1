/*
 * Encodes a bitmap into PNG bytes in memory, then passes them to DurableFile. An empty byte vector
 * is the failure signal between the two steps, so Write needs no separate error from Encode.
 */
#include "platform/desktop/PngWriter.h"

#include <stb_image_write.h>

#include <string_view>

#include "platform/DurableFile.h"

namespace wp::desktop {

std::vector<std::uint8_t> PngWriter::Encode(const Bitmap& bitmap) {
    std::vector<std::uint8_t> out;
    // A 2 x 3 bitmap must hold exactly 24 bytes. Widening before the multiplication keeps large
    // sizes from overflowing int.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4)
        return out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    // The stride is width * 4 because rows carry no padding. On failure, bytes already gathered
    // are dropped.
    if (!stbi_write_png_to_func(append, &out, bitmap.width, bitmap.height, 4, bitmap.rgba.data(),
                                bitmap.width * 4))
        out.clear();
    return out;
}

std::optional<std::string> PngWriter::Write(const std::filesystem::path& path, const Bitmap& bitmap) {
    std::vector<std::uint8_t> bytes = Encode(bitmap);
    if (bytes.empty())
        return "picture for " + path.string() + " has no pixels";
    // Whole or not at all, as every file the game writes: a run stopped mid-shot leaves no half picture.
    return DurableFile::Write(path,
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace wp::desktop
