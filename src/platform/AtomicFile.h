#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pulsaro {

// Writes a whole file so that the target name never holds a half-written file: the bytes go to a
// temporary file in the same folder, which is flushed to disk and then renamed over the target
// (keeping the permissions of the file it replaces). On failure the old file is untouched, no
// temporary file is left, and `error` (when given) receives the system's reason. Any thread.
bool WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size, std::string* error = nullptr);

} // namespace pulsaro
