// wardrobe-pairs-paint-art: paints the game's pictures once at build time and writes them as an art cache
// file, OUT/art.cache, for the web page to read at start instead of painting them on the player's phone.
// Run under node by the build, from the same code the page runs, so the pictures are the page's own.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "game/art/ArtCache.h"
#include "game/art/GameArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: wardrobe-pairs-paint-art OUT\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // A file left by an earlier run would be read rather than painted over.
    std::filesystem::remove(out / wp::ArtCache::kFileName, ec);
    wp::GameArt::SetCacheFolder(out);
    wp::GameArt::Prepare();
    if (auto problem = wp::GameArt::KeepInCache()) {
        std::cerr << "wardrobe-pairs-paint-art: " << *problem << "\n";
        return 1;
    }
    return 0;
}
