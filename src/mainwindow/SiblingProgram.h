#pragma once
#include <QString>
#include <cstdint>

namespace pulsaro {

// The sibling program started from the top panel's button. On this system there is no window
// class to look for, so a copy we started and that still runs stands for "its window exists":
// pressing the button again then starts nothing.
class TSiblingProgram {
  public:
    enum TResult { Started, AlreadyRunning, NoPath, CouldNotStart };
    // Starts `path` with the argument "/NoSplash" (an argument list, never a shell).
    TResult Start(const QString& path);
    bool Running() const;

  private:
    qint64 Pid = 0;
};

} // namespace pulsaro
