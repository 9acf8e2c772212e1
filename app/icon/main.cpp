// wardrobe-pairs-icon: paints the game's icon at the given sizes for the desktop menus, as
// OUT/<size>x<size>/apps/wardrobe-pairs.png (the icon theme's folder layout). Run by the build.
#include <cstdlib>
#include <iostream>
#include <string>

#include "game/art/GameArt.h"
#include "platform/desktop/PngWriter.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: wardrobe-pairs-icon OUT SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 8 || size > 1024) {
            std::cerr << "wardrobe-pairs-icon: '" << argv[i] << "' is not a size from 8 to 1024 pixels\n";
            return 2;
        }
        const std::string side = std::to_string(size);
        if (auto problem =
                wp::desktop::PngWriter::Write(out / (side + "x" + side) / "apps" / "wardrobe-pairs.png",
                                              *wp::GameArt::AppIcon(static_cast<int>(size)))) {
            std::cerr << "wardrobe-pairs-icon: " << *problem << "\n";
            return 1;
        }
    }
    return 0;
}
