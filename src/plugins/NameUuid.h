#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pulsaro {

using TClassId = std::array<uint8_t, 16>;

// The name-based UUID (version 5: SHA-1, URL namespace) of `url`, in RFC 4122 byte order (the
// order of the bytes in its text form). An LV2 plug-in's class identifier is this of its URI.
TClassId UrlUuid(const std::string& url);

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower case.
std::string UuidText(const TClassId& id);

} // namespace pulsaro
