/*
 * Keeps the recent-files list most recent first and capped at kRecentMax names. Adding moves a
 * name to the front, and the start-up check drops vanished files and repeated names.
 */
#include "mainwindow/RecentFiles.h"

#include <algorithm>
#include <filesystem>

namespace pulsaro {

namespace {
constexpr size_t kRecentMax = 8;
}

void AddRecentFile(std::vector<std::string>& list, const std::string& fileName) {
    if (fileName.empty()) return;
    const auto it = std::find(list.begin(), list.end(), fileName);
    if (it != list.end()) list.erase(it);
    list.insert(list.begin(), fileName);
    if (list.size() > kRecentMax) list.resize(kRecentMax);
}

void DropMissingRecentFiles(std::vector<std::string>& list) {
    std::vector<std::string> kept;
    for (const std::string& name : list) {
        std::error_code ec;
        // A probe error counts as missing, and only the first copy of a repeated name is kept.
        if (std::filesystem::is_regular_file(name, ec) && std::find(kept.begin(), kept.end(), name) == kept.end())
            kept.push_back(name);
    }
    if (kept.size() > kRecentMax) kept.resize(kRecentMax);
    list = std::move(kept);
}

} // namespace pulsaro
