#include "platform/ObjectMemory.h"

#include <new>

#include "platform/Ref.h"

#if defined(__SANITIZE_ADDRESS__)
#define WP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WP_ASAN 1
#endif
#endif
#ifdef WP_ASAN
#include <sanitizer/asan_interface.h>
#define WP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define WP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define WP_POISON(p, n) ((void)(p), (void)(n))
#define WP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace wp {

ObjectMemory::~ObjectMemory() {
    for (std::size_t i = 0; i < kSizes; ++i)
        for (FreeBlock* block = lists_[i].head; block;) {
            WP_UNPOISON(block, (i + 1) * kStep);
            FreeBlock* next = block->next;
            ::operator delete(block);
            block = next;
        }
}

void* ObjectMemory::Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest)
        return ::operator new(bytes);
    const std::size_t size = SizeClass(bytes);
    List& list = lists_[size];
    if (FreeBlock* block = list.head) {
        // A kept block is poisoned while it waits, so that the address sanitizer still catches a use of an
        // object after its release.
        WP_UNPOISON(block, (size + 1) * kStep);
        list.head = block->next;
        --list.count;
        return block;
    }
    return ::operator new((size + 1) * kStep);
}

void ObjectMemory::Release(void* p, std::size_t bytes) noexcept {
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    const std::size_t size = SizeClass(bytes);
    List& list = lists_[size];
    if (list.count >= kMostKept) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = list.head;
    list.head = block;
    ++list.count;
    WP_POISON(block, (size + 1) * kStep);
}

std::size_t ObjectMemory::kept() const {
    std::size_t n = 0;
    for (const List& list : lists_)
        n += list.count;
    return n;
}

// Every scene object and component is preceded by a header naming the memory it came from (none for one made
// with a plain new) and its size, so that deleting it gives the block back where it came from.
namespace {

struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    ObjectMemory* owner;
    std::size_t bytes;
};

void* Place(void* block, ObjectMemory* owner, std::size_t bytes) {
    auto* header = static_cast<Header*>(block);
    header->owner = owner;
    header->bytes = bytes;
    return header + 1;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    const std::size_t bytes = size + sizeof(Header);
    return Place(::operator new(bytes), nullptr, bytes);
}

void* Object::operator new(std::size_t size, ObjectMemory& memory) {
    const std::size_t bytes = size + sizeof(Header);
    return Place(memory.Allocate(bytes), &memory, bytes);
}

void Object::operator delete(void* p) noexcept {
    if (!p)
        return;
    Header* header = static_cast<Header*>(p) - 1;
    if (header->owner)
        header->owner->Release(header, header->bytes);
    else
        ::operator delete(header);
}

void Object::operator delete(void* p, ObjectMemory&) noexcept {
    Object::operator delete(p);
}

}  // namespace wp
