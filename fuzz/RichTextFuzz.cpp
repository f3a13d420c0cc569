// RichTextToPlain on arbitrary bytes. Besides the sanitizers: the text of a rich-text stream is
// valid UTF-8 and at most three bytes for every input byte (the window shows it as it is).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "song/RichText.h"

namespace {

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string text = pulsaro::RichTextToPlain(in);
    if (text.size() > 3 * size) std::abort();
    if (in.substr(0, 5) == "{\\rtf" && !ValidUtf8(text)) std::abort();
    return 0;
}
