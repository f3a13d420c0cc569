#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pulsaro {

// One received short message.
struct TMidiMessage {
    uint8_t Status = 0, Data1 = 0, Data2 = 0;
};

// Messages from the driver's thread (one producer) to the GUI thread (one consumer), in order,
// lock-free and without allocation. A full queue drops the new message and counts it.
class TMidiInQueue {
  public:
    static constexpr size_t kCapacity = 1024;

    // Driver thread.
    bool Push(const TMidiMessage& m) {
        const size_t head = Head.load(std::memory_order_relaxed);
        const size_t next = (head + 1) % kCapacity;
        if (next == Tail.load(std::memory_order_acquire)) {
            Dropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        Items[head] = m;
        Head.store(next, std::memory_order_release);
        return true;
    }
    // GUI thread.
    bool Pop(TMidiMessage& m) {
        const size_t tail = Tail.load(std::memory_order_relaxed);
        if (tail == Head.load(std::memory_order_acquire)) return false;
        m = Items[tail];
        Tail.store((tail + 1) % kCapacity, std::memory_order_release);
        return true;
    }
    std::atomic<uint32_t> Dropped{0};

  private:
    std::array<TMidiMessage, kCapacity> Items{};
    std::atomic<size_t> Head{0}, Tail{0};
};

} // namespace pulsaro
