#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace pulsaro {

// A fixed-size queue from one producer thread to one consumer thread, in order, lock-free and
// without allocation: safe on either side of a realtime or driver callback. Holds up to N items
// (N a power of two). The two counters run freely; their difference is the number of items
// waiting. Push fails when the queue is full: the producer decides what to do then.
template <typename T, size_t N>
class TSpscRing {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "N must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied in and out");

  public:
    static constexpr size_t kCapacity = N;

    // Producer thread. False when full (the item is not queued).
    bool Push(const T& item) {
        const size_t head = Head.load(std::memory_order_relaxed);
        if (head - Tail.load(std::memory_order_acquire) == N) return false;
        Items[head & (N - 1)] = item;
        Head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread: takes the oldest item. False when empty.
    bool Pop(T& item) {
        const T* front = Front();
        if (!front) return false;
        item = *front;
        Drop();
        return true;
    }
    // Consumer thread: the oldest item, left in place, or null when empty. Valid until Drop.
    const T* Front() const {
        const size_t tail = Tail.load(std::memory_order_relaxed);
        if (tail == Head.load(std::memory_order_acquire)) return nullptr;
        return &Items[tail & (N - 1)];
    }
    // Consumer thread: removes the item Front returned.
    void Drop() { Tail.store(Tail.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    // Consumer thread (or either side while the other is idle): drops every waiting item.
    void Clear() { Tail.store(Head.load(std::memory_order_acquire), std::memory_order_release); }

    // Any thread: a snapshot, out of date as soon as it is read.
    size_t Size() const {
        const size_t tail = Tail.load(std::memory_order_acquire); // first: the head never falls behind it
        return Head.load(std::memory_order_acquire) - tail;
    }
    bool Empty() const { return Size() == 0; }

  private:
    std::array<T, N> Items{};
    // Apart, so that the two sides do not share a cache line.
    alignas(64) std::atomic<size_t> Head{0}; // next slot to fill; the producer writes it
    alignas(64) std::atomic<size_t> Tail{0}; // next slot to read; the consumer writes it
};

} // namespace pulsaro
