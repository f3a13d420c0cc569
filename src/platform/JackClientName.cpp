/*
 * Holds the JACK client name in a function-local static guarded by one mutex; the setter swaps in
 * the default for an empty name and trims an overlong one outside the lock, then stores it.
 */
#include "platform/JackClientName.h"

#include <mutex>

namespace pulsaro {

namespace {

std::mutex NameLock;
std::string& Name() {
    static std::string name = "Pulsaro";
    return name;
}

} // namespace

std::string JackClientName() {
    std::lock_guard lock(NameLock);
    return Name();
}

void SetJackClientName(const std::string& name) {
    std::string cut = name.empty() ? std::string("Pulsaro") : name;
    if (cut.size() > kMaxJackClientName) {
        std::size_t end = kMaxJackClientName;
        // Not inside a UTF-8 sequence: back up over continuation bytes.
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80)
            --end;
        // If byte 56 continues a character that began at byte 55, end stops at 55 and the whole
        // character is dropped.
        cut.resize(end);
    }
    std::lock_guard lock(NameLock);
    Name() = cut;
}

} // namespace pulsaro
