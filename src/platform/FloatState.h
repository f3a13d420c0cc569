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

} // namespace pulsaro
