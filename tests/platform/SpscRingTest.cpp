#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/SpscRing.h"

using namespace pulsaro;

namespace {

// Order, capacity and a full queue, across many turns of the ring.
TEST(SpscRing, KeepsOrderAndRefusesWhenFull) {
    TSpscRing<int32_t, 8> ring;
    int32_t next = 0, expected = 0, item = -1;
    for (int turn = 0; turn < 50; ++turn) {
        // Fill it up: all eight slots hold items, the ninth push fails and leaves it unchanged.
        while (ring.Push(next))
            ++next;
        EXPECT_EQ(ring.Size(), 8u);
        EXPECT_FALSE(ring.Push(-1));
        // Take a few, the oldest first; Front shows the oldest without taking it.
        for (int k = 0; k < 3 + turn % 5; ++k) {
            ASSERT_NE(ring.Front(), nullptr);
            EXPECT_EQ(*ring.Front(), expected);
            ASSERT_TRUE(ring.Pop(item));
            EXPECT_EQ(item, expected++);
        }
    }
    ring.Clear();
    EXPECT_TRUE(ring.Empty());
    EXPECT_FALSE(ring.Pop(item));
    EXPECT_EQ(ring.Front(), nullptr);
    EXPECT_TRUE(ring.Push(7));
    EXPECT_TRUE(ring.Pop(item));
    EXPECT_EQ(item, 7);
}

// A producer and a consumer thread: every item arrives once, in order, with its own payload.
TEST(SpscRing, TwoThreadsPassEveryItemInOrder) {
    struct TItem {
        uint32_t Number, Check;
    };
    TSpscRing<TItem, 64> ring;
    constexpr uint32_t kItems = 200000;
    std::thread producer([&] {
        for (uint32_t i = 0; i < kItems;)
            if (ring.Push({i, i * 2654435761u})) ++i;
            else std::this_thread::yield();
    });
    uint32_t expected = 0, wrong = 0;
    while (expected < kItems) {
        TItem item;
        if (!ring.Pop(item)) {
            std::this_thread::yield();
            continue;
        }
        wrong += item.Number != expected || item.Check != expected * 2654435761u;
        ++expected;
    }
    producer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(ring.Empty());
}

} // namespace
