// A tmpfs of its own at a folder, for the tests that need a full or read-only file system; unmounted at the
// end. Mounting needs root: a test skips itself when mounted() is false.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace wp::test {

class ScratchMount {
public:
    ScratchMount(const std::filesystem::path& dir, const char* options) : dir_(dir) {
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
    }
    ~ScratchMount() {
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    bool Remount(unsigned long flags) {
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | flags, nullptr) == 0;
    }
    // Takes every free byte with one file and returns its path; removing it frees the space again.
    std::filesystem::path Fill() const {
        const std::filesystem::path filler = dir_ / "filler";
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) {
        }
        out.clear();
        out.write("x", 1);  // the last partial block
        return filler;
    }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

}  // namespace wp::test
