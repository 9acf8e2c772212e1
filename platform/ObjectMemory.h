// Memory for one engine's scene objects and components. A scene load tears down and builds a few hundred of
// them of a handful of sizes; the blocks of the old ones are kept here, by size, for the new ones instead of
// going back to the system's allocator and coming out again. Owned by the engine and used on its thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wp {

class ObjectMemory {
public:
    ObjectMemory() = default;
    ~ObjectMemory();
    ObjectMemory(const ObjectMemory&) = delete;
    ObjectMemory& operator=(const ObjectMemory&) = delete;

    // A block of at least `bytes`, aligned as the allocator aligns; Release takes it back with the same size.
    void* Allocate(std::size_t bytes);
    void Release(void* block, std::size_t bytes) noexcept;

    // Blocks kept for reuse, of every size.
    std::size_t kept() const;

private:
    // Blocks up to kLargest bytes are kept by size in steps of kStep; larger ones go straight back.
    static constexpr std::size_t kStep = 16, kLargest = 1024, kSizes = kLargest / kStep;
    // The most blocks of one size kept: a scene holds a few hundred of the common sizes.
    static constexpr std::uint32_t kMostKept = 1024;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct List {
        FreeBlock* head = nullptr;
        std::uint32_t count = 0;
    };
    static std::size_t SizeClass(std::size_t bytes) { return (bytes - 1) / kStep; }

    List lists_[kSizes] = {};
};

}  // namespace wp
