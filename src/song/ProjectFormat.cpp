/*
 * Helpers for reading the project format. ParseVersion turns the "A.B.C" text of record 199 into
 * one number that can be compared. DecodeText turns a text record into UTF-8: valid UTF-8 is kept
 * as it is, and anything else is read byte by byte as Windows-1252. Curve reproduces the legacy
 * level curve, which the reader uses to convert values from older files. None of the helpers keeps
 * state, so they can be called in any order.
 */
#include "song/ProjectFormat.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace pulsaro::qxp {

// Each of up to three dot-separated parts weighs 1000000, 1000 or 1, so "2.1.0" gives 2001000 and
// "1.3.61" gives 1003061. For "2" the loop stops after one part, because start then lies past the
// end, and the other parts stay 0.
int64_t ParseVersion(std::string_view text) {
    int64_t parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) dot = text.size();
        const std::string_view part = text.substr(start, dot - start);
        int64_t value = 0;
        bool good = !part.empty() && part.size() <= 9;  // longer parts would overflow: they count 0
        for (char c : good ? part : std::string_view()) {
            if (c < '0' || c > '9') {
                good = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        parts[i] = good ? value : 0;
        start = dot + 1;
    }
    return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

namespace {

// Windows-1252 code points of bytes 0x80..0x9F; 0 where the code page leaves a byte undefined
// (those are taken as the Latin-1 control character of the same value).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lead byte fixes the sequence length: 110xxxxx means two bytes, 1110xxxx three and 11110xxx
// four. Any other byte at or above 0x80, a stray continuation byte for instance, fails at once.
bool IsValidUtf8(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text makes the whole text invalid.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing above U+10FFFF.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Three bytes are always enough here, because every code point comes from a single byte or from
// the char16_t table and so lies below 0x10000.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string DecodeText(const uint8_t* data, size_t size) {
    // Only the bytes before the first zero count. The text is either kept whole as UTF-8 or
    // converted byte by byte; a lone 0xE9, for example, is not valid UTF-8 and becomes U+00E9,
    // written as C3 A9.
    const void* zero = size ? std::memchr(data, 0, size) : nullptr;
    const size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
    if (IsValidUtf8(data, n)) return std::string(reinterpret_cast<const char*>(data), n);
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = data[i];
        uint32_t cp = c;
        // Bytes 0x80..0x9F take the code page's character. Where the table holds 0, and for every
        // other byte, the code point equals the byte.
        if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80]) cp = kCp1252High[c - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

int32_t Curve(int32_t a, int32_t b) {
    // A zero b would divide by zero inside the cosine. The two ends map to themselves: Curve(0,
    // 1024) gives cos(pi/2) = 0, p = 600 and v = 1024 - 1024 * ln 601 / ln 601 = 0, while
    // Curve(1024, 1024) gives cos 0 = 1, p = 0 and v = 1024.
    if (b == 0) return 0;
    const long double pi = std::numbers::pi_v<long double>;
    // The difference b - a is taken in 64 bits, so an extreme a cannot overflow it.
    const float c = static_cast<float>(std::cos(static_cast<long double>(b - static_cast<int64_t>(a)) * pi / (2.0L * b)));
    const float p = 600.0f * (1.0f - c);
    const long double v = b - b * std::log(1.0L + p) / std::log(601.0L);
    // A result that is not finite gives 0 instead of going through an undefined conversion to int.
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace pulsaro::qxp
