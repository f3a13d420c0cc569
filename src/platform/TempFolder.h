#pragma once
#include <string>

namespace pulsaro {

// The program's temporary folder: "Pulsaro" below the system's temporary folder ($TMPDIR, else
// /tmp), where zipped projects are unpacked and previews render scripts. Created (mode 0700)
// when missing; "" when it cannot be created or is not a folder of this user's own (a symbolic
// link planted there by someone else, for one).
std::string TemporaryFolder();
// Deletes the files directly inside `folder` (read-only ones and symbolic links too, never what
// a link points to); sub-folders stay. Refused (false) for the root of the file system or an
// empty name. True when every file went.
bool EmptyFolder(const std::string& folder);

} // namespace pulsaro
