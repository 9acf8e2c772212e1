// Writes RGBA pictures as PNG files, for screenshots, through stb_image_write's compressing encoder.
//
// Back-end rule of this file: it touches no window, GL or SDL state; it only turns pixels into bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace wp::desktop {

class PngWriter {
public:
    // The whole PNG file for `bitmap` (rows from the top); empty when the bitmap has no pixels.
    static std::vector<std::uint8_t> Encode(const Bitmap& bitmap);
    // Writes the file as DurableFile does, making its folder; why it cannot, or nothing once written.
    static std::optional<std::string> Write(const std::filesystem::path& path, const Bitmap& bitmap);
};

}  // namespace wp::desktop
