#pragma once
#include <string>

namespace pulsaro {

// The program's temporary folder: the folder "Pulsaro" below $TMPDIR (or /tmp). Zipped projects
// are unpacked into it and previews render scripts into it.
std::string TemporaryFolder();
// Creates the temporary folder; false when it cannot be made.
bool CreateTemporaryFolder();
// Deletes the files directly inside `folder` (read-only ones too); sub-folders stay. Refused
// (false) for the root of the file system or an empty name. Returns true when every file went.
bool EmptyFolder(const std::string& folder);

} // namespace pulsaro
