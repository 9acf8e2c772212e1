// wardrobe-pairs-icon: paints the game's icon at the given sizes for the desktop menus, as
// OUT/<size>x<size>/apps/wardrobe-pairs.png (the icon theme's folder layout); with --maskable first, the
// icon for launchers that cut it to a shape of their own (the web app's). Run by the build.
#include <cstdlib>
#include <iostream>
#include <string>

#include "game/art/GameArt.h"
#include "platform/desktop/PngWriter.h"

int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    const int first = maskable ? 2 : 1;
    if (argc < first + 2) {
        std::cerr << "usage: wardrobe-pairs-icon [--maskable] OUT SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[first];
    for (int i = first + 1; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 8 || size > 1024) {
            std::cerr << "wardrobe-pairs-icon: '" << argv[i] << "' is not a size from 8 to 1024 pixels\n";
            return 2;
        }
        const std::string side = std::to_string(size);
        if (auto problem = wp::desktop::PngWriter::Write(
                out / (side + "x" + side) / "apps" / "wardrobe-pairs.png",
                *(maskable ? wp::GameArt::MaskableAppIcon(static_cast<int>(size))
                           : wp::GameArt::AppIcon(static_cast<int>(size))))) {
            std::cerr << "wardrobe-pairs-icon: " << *problem << "\n";
            return 1;
        }
    }
    return 0;
}
