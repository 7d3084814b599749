// The engine's block pool: blocks of every class are distinct and reused, blocks outlive the
// thread that made them, and under the address sanitizer a freed engine object is still caught.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/GameObject.h"
#include "tests/engine/TestRunner.h"

using namespace engine;

TEST(BlockPool, BlocksOfEachSizeAreAlignedSeparateAndReused) {
    for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200},
                             blocks::kLargest, blocks::kLargest + 1}) {
        std::vector<unsigned char*> held;
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<unsigned char*>(blocks::Allocate(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, i, size);
            held.push_back(p);
        }
        for (std::size_t i = 0; i < held.size(); ++i)
            for (std::size_t b = 0; b < size; ++b)
                ASSERT_EQ(held[i][b], static_cast<unsigned char>(i)) << size << " bytes";
        unsigned char* last = held.back();
        held.pop_back();
        blocks::Free(last, size);
        void* again = blocks::Allocate(size);
        if (blocks::kPooled && size <= blocks::kLargest) {
            EXPECT_EQ(again, last) << size;
        }
        blocks::Free(again, size);
        for (unsigned char* p : held) blocks::Free(p, size);
    }
}

// A thread's blocks freed elsewhere, or left free when it ends, serve the threads after it.
TEST(BlockPool, BlocksOutliveTheirThreadAndServeTheNextOne) {
    if (!blocks::kPooled) GTEST_SKIP() << "the general allocator serves every block here";
    constexpr std::size_t kSize = 208;
    std::vector<void*> freedThere;
    void* keptHere = nullptr;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) freedThere.push_back(blocks::Allocate(kSize));
        keptHere = blocks::Allocate(kSize);
        for (void* p : freedThere) blocks::Free(p, kSize);
    }).join();
    std::memset(keptHere, 7, kSize);  // still usable after its thread has gone
    blocks::Free(keptHere, kSize);
    void* next = nullptr;
    std::thread([&] { next = blocks::Allocate(kSize); }).join();
    EXPECT_TRUE(std::set<void*>(freedThere.begin(), freedThere.end()).count(next));
}

TEST(BlockPoolDeathTest, AFreedObjectIsStillCaughtUnderTheAddressSanitizer) {
    if (blocks::kPooled) GTEST_SKIP() << "built without the address sanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            test_support::Runner runner;
            GameObject* obj = GameObject::Create("gone");
            GameObject::Destroy(obj);
            runner.Frame();
            volatile bool destroyed = obj->destroyed();
            (void)destroyed;
        },
        "heap-use-after-free");
}
