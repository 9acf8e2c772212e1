#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/ObjectMemory.h"
#include "platform/Ref.h"

namespace wp {
namespace {

TEST(ObjectMemoryTest, KeepsReleasedBlocksBySizeUpToALimit) {
    ObjectMemory memory;
    void* a = memory.Allocate(40);
    memory.Release(a, 40);
    EXPECT_EQ(memory.kept(), 1u);
    EXPECT_EQ(memory.Allocate(48), a) << "40 and 48 bytes share a size";
    EXPECT_EQ(memory.kept(), 0u);
    memory.Release(a, 48);
    void* b = memory.Allocate(64);
    EXPECT_NE(b, a);
    memory.Release(b, 64);
    void* large = memory.Allocate(4096);
    memory.Release(large, 4096);
    EXPECT_EQ(memory.kept(), 2u) << "large blocks go straight back";

    std::vector<void*> many;
    for (int i = 0; i < 1100; ++i)
        many.push_back(memory.Allocate(100));
    for (void* p : many)
        memory.Release(p, 100);
    EXPECT_EQ(memory.kept(), 2u + 1024u);
}

struct Small : Object {
    int value = 1;
};
struct Big : Object {
    char bytes[200] = {};
};
struct Throws : Object {
    Throws() { throw std::runtime_error("no"); }
};

// Deleting an object gives its block back where it came from, whatever its type and however it was made.
TEST(ObjectMemoryTest, ObjectsGoBackWhereTheyCameFrom) {
    ObjectMemory memory;
    delete new Small;  // the allocator's own
    EXPECT_EQ(memory.kept(), 0u);

    std::unique_ptr<Object> big(new (memory) Big);
    void* where = big.get();
    big.reset();  // through the base: the block's size is the derived one's
    EXPECT_EQ(memory.kept(), 1u);
    std::unique_ptr<Object> again(new (memory) Big);
    EXPECT_EQ(again.get(), where);
    std::unique_ptr<Object> small(new (memory) Small);
    EXPECT_NE(small.get(), where);
    EXPECT_EQ(memory.kept(), 0u);

    EXPECT_THROW((void)new (memory) Throws, std::runtime_error);
    EXPECT_EQ(memory.kept(), 1u) << "a constructor that throws gives its block back";
}

}  // namespace
}  // namespace wp
