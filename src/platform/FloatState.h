#pragma once
#include <cfenv>

namespace pulsaro {

// Protects the program's floating-point settings (rounding, exception masks, the SSE flush
// modes) around a call into an outside library: pending exceptions are cleared before the call,
// and afterwards the saved settings are put back with the exceptions cleared again.
class TFloatStateGuard {
  public:
    TFloatStateGuard() {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fegetenv(&Saved);
    }
    ~TFloatStateGuard() {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetenv(&Saved);
    }
    TFloatStateGuard(const TFloatStateGuard&) = delete;
    TFloatStateGuard& operator=(const TFloatStateGuard&) = delete;

  private:
    std::fenv_t Saved;
};

// The program's own floating-point state: every exception masked, none pending, round to
// nearest, no flush-to-zero. Effect plug-ins may change any of it; every call into one is
// followed by this. Any thread, no allocation (a few instructions).
inline void RestoreFloatState() {
    std::fesetenv(FE_DFL_ENV);
}

// Puts the program's own floating-point state back when the scope of a call into a plug-in ends
// (unlike TFloatStateGuard, which puts back whatever state there was before the call).
struct TFloatGuard {
    TFloatGuard() = default;
    TFloatGuard(const TFloatGuard&) = delete;
    TFloatGuard& operator=(const TFloatGuard&) = delete;
    ~TFloatGuard() { RestoreFloatState(); }
};

} // namespace pulsaro
