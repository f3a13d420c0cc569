#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pulsaro {

// Writes a whole file so that the target name never holds a half-written file: the bytes go to a
// temporary file in the same folder, which is flushed to disk and then renamed over the target
// (keeping the permissions of the file it replaces). On failure the old file is untouched, no
// temporary file is left, and `error` (when given) receives the system's reason. Any thread.
bool WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size, std::string* error = nullptr);

// A complete file waiting under a temporary name in the folder of the name it is meant to have.
struct TPendingRename {
    std::string Temporary, Target;
};

// Puts every temporary file under its target name, all of them or none: when one rename fails,
// the targets already replaced get their old files back and every temporary file is removed.
// An old regular file is kept aside by an atomic exchange of the two names until all renames
// have succeeded; where the file system cannot exchange (or the old name is no regular file), a
// replaced name cannot be restored. Returns 0, or the errno of the rename that failed, whose
// index goes to `failed`. Any thread.
int RenameTogether(const std::vector<TPendingRename>& files, size_t* failed = nullptr);

} // namespace pulsaro
