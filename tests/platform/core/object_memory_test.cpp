// Object memory: per-size pools that reuse a freed block for the next object of its size and keep
// one size's blocks packed together, on large-page regions carved to the alignment asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <vector>

#include "platform/core/detail/large_page_memory.h"
#include "platform/core/detail/object_memory.h"
#include "platform/core/object.h"

using platform::detail::ObjectMemory;

namespace {

// Passes every chunk request on to the heap and counts them.
struct CountingUpstream final : std::pmr::memory_resource {
    int requests = 0;
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        ++requests;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(ObjectMemory, BlocksOfEverySizeAreAlignedWritableAndReusedOnceFreed) {
    CountingUpstream upstream;
    ObjectMemory memory(&upstream);
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{24}, std::size_t{200}, std::size_t{1000},
                                    ObjectMemory::k_largest_pooled, ObjectMemory::k_largest_pooled + 1}) {
        SCOPED_TRACE(bytes);
        void* first = memory.allocate(bytes);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(address(first) % alignof(std::max_align_t), 0u);
        std::memset(first, 0xab, bytes);
        void* second = memory.allocate(bytes);
        EXPECT_NE(first, second);
        std::memset(second, 0xcd, bytes);
        EXPECT_EQ(static_cast<unsigned char*>(first)[bytes - 1], 0xab);  // the blocks do not overlap
        memory.release(first, bytes);
        if (bytes <= ObjectMemory::k_largest_pooled) {
            // A destroyed object's block is the next one of its size.
            const int requests = upstream.requests;
            void* again = memory.allocate(bytes);
            EXPECT_EQ(again, first);
            EXPECT_EQ(upstream.requests, requests);
            memory.release(again, bytes);
        }
        memory.release(second, bytes);
    }
}

TEST(ObjectMemory, BlocksAboveThePooledSizeGoToTheHeap) {
    CountingUpstream upstream;
    ObjectMemory memory(&upstream);
    void* small = memory.allocate(64);  // the pools' own lists come first
    const int requests = upstream.requests;
    for (int i = 0; i < 4; ++i) {
        void* big = memory.allocate(ObjectMemory::k_largest_pooled * 4);
        memory.release(big, ObjectMemory::k_largest_pooled * 4);
    }
    EXPECT_EQ(upstream.requests, requests);
    memory.release(small, 64);
}

TEST(ObjectMemory, OneSizesBlocksLiePackedTogetherInTheOrderMade) {
    // A crowd's transforms made one after another, with other sizes made in between.
    ObjectMemory memory;
    constexpr std::size_t k_size = 240;
    std::vector<void*> same;
    std::vector<void*> others;
    for (int i = 0; i < 64; ++i) {
        same.push_back(memory.allocate(k_size));
        others.push_back(memory.allocate(96));
        others.push_back(memory.allocate(1500));
    }
    // 64 blocks of 240 B fill four pages; the pool's chunks grow as they fill, so a few more. From the
    // heap, with the other sizes in between, they would spread over thirty.
    std::vector<std::uintptr_t> pages;
    for (void* p : same)
        pages.push_back(address(p) / 4096);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    EXPECT_LE(pages.size(), 10u);
    for (void* p : same)
        memory.release(p, k_size);
    for (std::size_t i = 0; i < others.size(); ++i)
        memory.release(others[i], i % 2 == 0 ? 96 : 1500);
}

TEST(ObjectMemory, ObjectsOfEveryAlignmentGetIt) {
    struct Plain : platform::Object {
        char data[40] = {};
    };
    struct alignas(64) Wide : platform::Object {
        char data[40] = {};
    };
    std::vector<std::unique_ptr<platform::Object>> made;
    for (int i = 0; i < 8; ++i) {
        made.push_back(std::make_unique<Plain>());
        EXPECT_EQ(address(made.back().get()) % 16, 0u);
        made.push_back(std::make_unique<Wide>());
        EXPECT_EQ(address(made.back().get()) % 64, 0u);
    }
    made.clear();  // each freed through its own class's path
}

TEST(LargePageMemory, BlocksHaveTheAlignmentAskedAndNeverOverlap) {
    struct Block {
        std::uintptr_t start;
        std::size_t bytes;
    };
    std::vector<Block> blocks;
    const std::size_t sizes[] = {0, 8, 100, 3000, 40000, std::size_t{300} << 10, 7};
    const std::size_t alignments[] = {16, 64, 1024, 4096, std::size_t{512} << 10};
    for (const std::size_t bytes : sizes) {
        for (const std::size_t alignment : alignments) {
            void* p = platform::detail::take_large_page_memory(bytes, alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(address(p) % alignment, 0u) << bytes << " bytes at " << alignment;
            std::memset(p, 0x5a, std::max<std::size_t>(bytes, 1));
            blocks.push_back({address(p), std::max<std::size_t>(bytes, 1)});
        }
    }
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_GE(blocks[i].start, blocks[i - 1].start + blocks[i - 1].bytes);
}

TEST(LargePageMemory, ABlockTooAlignedForAnyRegionIsRefused) {
    EXPECT_EQ(platform::detail::take_large_page_memory(64, std::size_t{4} << 20), nullptr);
}

}  // namespace
