#include "platform/Ref.h"

#include <cstdint>
#include <new>

namespace wp {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WP_SANITIZED 1
#endif

#ifdef WP_SANITIZED
constexpr bool kKept = false;  // the sanitizers must see every block come and go
#else
constexpr bool kKept = true;
#endif

// Blocks up to kLargest bytes are kept by size in steps of kStep; larger ones go straight back.
constexpr std::size_t kStep = 16, kLargest = 1024, kSizes = kLargest / kStep;
// The most blocks of one size a thread keeps: a scene holds a few hundred of the common sizes.
constexpr std::uint32_t kMostKept = 1024;

struct FreeBlock {
    FreeBlock* next;
};
struct FreeList {
    FreeBlock* head;
    std::uint32_t count;
};
// Plain data with nothing to destroy, so that an object released while its thread ends still finds its list.
thread_local FreeList freeLists[kSizes];

std::size_t SizeClass(std::size_t size) {
    return (size - 1) / kStep;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (!kKept || size == 0 || size > kLargest)
        return ::operator new(size);
    FreeList& list = freeLists[SizeClass(size)];
    if (FreeBlock* block = list.head) {
        list.head = block->next;
        --list.count;
        return block;
    }
    return ::operator new((SizeClass(size) + 1) * kStep);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p)
        return;
    if (!kKept || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    FreeList& list = freeLists[SizeClass(size)];
    if (list.count >= kMostKept) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = list.head;
    list.head = block;
    ++list.count;
}

}  // namespace wp
