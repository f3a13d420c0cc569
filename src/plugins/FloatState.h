#pragma once
#include <cfenv>

namespace pulsaro {

// The program's floating-point state: every exception masked, none pending, round to nearest,
// no flush-to-zero. Plug-ins may change any of it; every call into one is followed by this.
// Any thread, no allocation (a few instructions).
inline void RestoreFloatState() {
    std::fesetenv(FE_DFL_ENV);
}

// Restores the floating-point state when the scope of a call into a plug-in ends.
struct TFloatGuard {
    TFloatGuard() = default;
    TFloatGuard(const TFloatGuard&) = delete;
    TFloatGuard& operator=(const TFloatGuard&) = delete;
    ~TFloatGuard() { RestoreFloatState(); }
};

} // namespace pulsaro
