/*
 * Computes name-based UUIDs from URLs and formats them as text. UrlUuid hashes the URL namespace
 * bytes followed by the URL with the local SHA-1, keeps the first 16 of the 20 digest bytes and
 * sets the version and variant bits. UuidText prints any 16 bytes in the hyphenated hex form.
 */
#include "plugins/NameUuid.h"

#include <cstring>
#include <vector>

namespace pulsaro {

namespace {

// Called here only with n of 1, 5 and 30.
uint32_t Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// SHA-1 of `data` (FIPS 180-4).
std::array<uint8_t, 20> Sha1(const std::vector<uint8_t>& data) {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::vector<uint8_t> m = data;
    const uint64_t bits = uint64_t{data.size()} * 8;
    m.push_back(0x80);
    // Padding is a 0x80 byte, then zeros up to 56 mod 64, then the bit length big-endian. Example:
    // 16 namespace bytes plus a 20-byte URL make 36; the 0x80 makes 37, zeros bring it to 56, and
    // the length brings it to 64, which is one block.
    while (m.size() % 64 != 56)
        m.push_back(0);
    for (int k = 7; k >= 0; --k)
        m.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    for (size_t at = 0; at < m.size(); at += 64) {
        uint32_t w[80];
        // Message words are read big-endian.
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t{m[at + 4 * i]} << 24 | uint32_t{m[at + 4 * i + 1]} << 16 |
                   uint32_t{m[at + 4 * i + 2]} << 8 | m[at + 4 * i + 3];
        for (int i = 16; i < 80; ++i)
            w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20)
                f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40)
                f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60)
                f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else
                f = b ^ c ^ d, k = 0xCA62C1D6;
            const uint32_t t = Rotl(a, 5) + f + e + k + w[i];
            e = d, d = c, c = Rotl(b, 30), b = a, a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::array<uint8_t, 20> out;
    // The digest is written out big-endian, word by word.
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k)
            out[4 * i + k] = static_cast<uint8_t>(h[i] >> (24 - 8 * k));
    return out;
}

// The URL namespace 6ba7b811-9dad-11d1-80b4-00c04fd430c8.
constexpr uint8_t kUrlNamespace[16] = {0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                                       0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};

} // namespace

TClassId UrlUuid(const std::string& url) {
    std::vector<uint8_t> data(kUrlNamespace, kUrlNamespace + 16);
    data.insert(data.end(), url.begin(), url.end());
    const auto hash = Sha1(data);
    TClassId id;
    std::memcpy(id.data(), hash.data(), 16);
    id[6] = static_cast<uint8_t>((id[6] & 0x0F) | 0x50); // version 5
    id[8] = static_cast<uint8_t>((id[8] & 0x3F) | 0x80); // RFC 4122 variant
    return id;
}

std::string UuidText(const TClassId& id) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit groups.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += digits[id[i] >> 4];
        s += digits[id[i] & 15];
    }
    return s;
}

} // namespace pulsaro
