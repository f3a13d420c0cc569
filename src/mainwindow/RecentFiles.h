#pragma once
#include <string>
#include <vector>

namespace pulsaro {

// The recent-files list: at most 8 names, most recent first, no duplicates.

// Moves `fileName` to the front: an entry already among the first seven leaves its place,
// otherwise the eighth drops out.
void AddRecentFile(std::vector<std::string>& list, const std::string& fileName);
// Drops the entries whose files no longer exist (at start-up), and any beyond the eighth.
void DropMissingRecentFiles(std::vector<std::string>& list);

} // namespace pulsaro
