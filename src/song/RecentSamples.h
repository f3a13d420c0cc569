#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pulsaro {

// The recently loaded sample files of the channel settings window: at most five full paths,
// newest first. The box that shows them adds "(none)" after the files. GUI thread.
class TRecentSamples {
  public:
    static constexpr size_t kMaxFiles = 5;

    // Puts `path` in the list and returns its position: a path already listed stays where it is;
    // a new one goes on top and the oldest beyond five drops out. An empty path is not listed
    // (-1).
    int Add(const std::string& path);
    // The position of `path`, or -1.
    int IndexOf(const std::string& path) const;
    const std::vector<std::string>& Files() const { return Paths; }

    // What the box shows for a path: its file name.
    static std::string DisplayName(const std::string& path);

  private:
    std::vector<std::string> Paths;
};

} // namespace pulsaro
