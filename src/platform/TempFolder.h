#pragma once
#include <string>

namespace pulsaro {

// This process's temporary folder, where zipped projects are unpacked and previews render
// scripts: "Pulsaro-XXXXXX" made by mkdtemp below the system's temporary folder ($TMPDIR, else
// /tmp), mode 0700, so that two copies never read each other's files. Made on first use (again
// when $TMPDIR changes or the folder was removed) and removed with its contents when the process
// ends normally. "" when it cannot be made. GUI thread.
std::string TemporaryFolder();
// Deletes the files directly inside `folder` (read-only ones and symbolic links too, never what
// a link points to); sub-folders stay. Refused (false) for the root of the file system or an
// empty name. True when every file went.
bool EmptyFolder(const std::string& folder);
// Bytes free for this user on the file system holding `folder`; -1 when unknown.
long long FreeBytes(const std::string& folder);

} // namespace pulsaro
