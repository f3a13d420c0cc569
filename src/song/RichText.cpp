#include "song/RichText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pulsaro {

namespace {

// Windows-1252 at 0x80..0x9F; the other bytes are their Latin-1 code points.
constexpr char16_t kWesternHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Bytes 0x80..0x9F are looked up in the table; every other byte is taken as its own code point.
char32_t FromWestern(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kWesternHigh[b - 0x80] : b; }

void AppendUtf8(std::string& out, char32_t c) {
    // Lone surrogate halves have no UTF-8 form, so they become U+FFFD; the branches then pick 1 to
    // 4 bytes by range, e.g. 0xE9 is below 0x800 and gives 0xC3 0xA9.
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Destinations whose content is not part of the readable text.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl",   "colortbl", "stylesheet", "info",    "pict",      "object",   "header",
    "headerl",   "headerr",  "headerf",    "footer",  "footerl",   "footerr",  "footerf",
    "listtable", "listoverridetable",      "revtbl",  "rsidtbl",   "generator", "themedata",
    "colorschememapping",    "datastore",  "latentstyles", "xmlnstbl", "filetbl", "pgdsctbl",
    "fldinst",   "nonshppict", "footnote", "bkmkstart", "bkmkend", "xe",       "tc",
};

// Deeper groups than this are read but their text is dropped; real documents nest a few levels.
constexpr size_t kMaxDepth = 256;

class TRtfReader {
  public:
    explicit TRtfReader(std::string_view in) : In(in) {}

    std::string Read() {
        // The base state is never popped, so States.back() is always valid.
        States.push_back({});
        while (At < In.size()) {
            const char c = In[At++];
            if (c == '{') {
                PendingFallback = 0;
                if (Overflow > 0 || States.size() >= kMaxDepth)
                    ++Overflow;
                else
                    States.push_back(States.back());
            } else if (c == '}') {
                PendingFallback = 0;
                // Closing braces first cancel overflow groups; an unmatched '}' at the base level
                // is ignored.
                if (Overflow > 0)
                    --Overflow;
                else if (States.size() > 1)
                    States.pop_back();
            } else if (c == '\\') {
                Control();
            } else if (c != '\r' && c != '\n' && c != '\0') {
                Text(FromWestern(static_cast<uint8_t>(c)));
            }
        }
        Flush();
        return std::move(Out);
    }

  private:
    // Per-group state; Skip hides all text of the group and of groups opened inside it.
    struct TState {
        bool Skip = false;
        int UnicodeFallback = 1;  // characters that stand in for each \u character
    };

    static bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    static int Hex(char c) {
        if (Digit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Emitting() const { return Overflow == 0 && !States.back().Skip; }

    // A fallback character after \u is read and dropped; true when this one was.
    bool Fallback() {
        if (PendingFallback == 0) return false;
        --PendingFallback;
        return true;
    }

    void Text(char32_t c) {
        if (Fallback() || !Emitting()) return;
        Put(c);
    }

    void Put(char32_t c) {
        // A waiting high surrogate joins a following low one, e.g. 0xD83D then 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; otherwise it is written as U+FFFD and c is
        // handled on its own.
        if (HighSurrogate) {
            const char32_t high = HighSurrogate;
            HighSurrogate = 0;
            if (c >= 0xDC00 && c < 0xE000) {
                AppendUtf8(Out, 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00));
                return;
            }
            AppendUtf8(Out, 0xFFFD);
        }
        if (c >= 0xD800 && c < 0xDC00)
            HighSurrogate = c;
        else
            AppendUtf8(Out, c);
    }

    void Flush() {
        // A high surrogate left at the end of the input has no partner.
        if (HighSurrogate) AppendUtf8(Out, 0xFFFD);
        HighSurrogate = 0;
    }

    void Control() {
        if (At >= In.size()) return;
        const char c = In[At];
        if (!Letter(c)) {
            ++At;
            if (c == '\'') {
                const int hi = At < In.size() ? Hex(In[At]) : -1;
                const int lo = At + 1 < In.size() ? Hex(In[At + 1]) : -1;
                // With a bad or missing hex digit the escape is dropped and the digits are read
                // again as ordinary text.
                if (hi < 0 || lo < 0) return;
                At += 2;
                Text(FromWestern(static_cast<uint8_t>(hi * 16 + lo)));
                return;
            }
            if (Fallback()) return;
            switch (c) {
            case '*': States.back().Skip = true; return;
            case '\\': case '{': case '}': Text(static_cast<uint8_t>(c)); return;
            case '~': Text(0x00A0); return;
            case '_': Text('-'); return;
            case '\r': case '\n': Text('\n'); return;
            default: return;  // \- (optional hyphen), \: and unknown symbols
            }
        }
        const size_t start = At;
        while (At < In.size() && Letter(In[At]) && At - start < 32) ++At;
        const std::string_view word = In.substr(start, At - start);
        bool hasValue = false;
        bool negative = false;
        long long value = 0;
        if (At < In.size() && In[At] == '-' && At + 1 < In.size() && Digit(In[At + 1])) {
            negative = true;
            ++At;
        }
        while (At < In.size() && Digit(In[At])) {
            hasValue = true;
            // All digits are consumed, but the value stops growing once it reaches 1e9, so it
            // cannot overflow.
            if (value < 1000000000) value = value * 10 + (In[At] - '0');
            ++At;
        }
        if (negative) value = -value;
        // One space delimits the control word and is not text.
        if (At < In.size() && In[At] == ' ') ++At;
        // The skip is clamped to the rest of the input, and \bin is handled before Fallback, so it
        // never uses up a pending fallback character.
        if (word == "bin") {
            // Binary data of `value` bytes follows; it never counts as text.
            At += static_cast<size_t>(std::clamp<long long>(value, 0, static_cast<long long>(In.size() - At)));
            return;
        }
        if (Fallback()) return;
        Word(word, hasValue, value);
    }

    void Word(std::string_view word, bool hasValue, long long value) {
        TState& state = States.back();
        // A skipped destination hides only the rest of the current group, since the flag lives in
        // that group's state.
        if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
            std::end(kSkippedDestinations)) {
            state.Skip = true;
        } else if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
            Text('\n');
        } else if (word == "tab" || word == "cell") {
            Text('\t');
        } else if (word == "uc") {
            state.UnicodeFallback = static_cast<int>(std::clamp<long long>(hasValue ? value : 1, 0, 16));
        } else if (word == "u" && hasValue) {
            const long long code = std::clamp<long long>(value, -32768, 65535);
            Text(static_cast<char32_t>(code < 0 ? code + 65536 : code));
            PendingFallback = state.UnicodeFallback;
        } else if (word == "emdash") {
            Text(0x2014);
        } else if (word == "endash") {
            Text(0x2013);
        } else if (word == "bullet") {
            Text(0x2022);
        } else if (word == "lquote") {
            Text(0x2018);
        } else if (word == "rquote") {
            Text(0x2019);
        } else if (word == "ldblquote") {
            Text(0x201C);
        } else if (word == "rdblquote") {
            Text(0x201D);
        }
    }

    std::string_view In;
    size_t At = 0;
    std::vector<TState> States;
    size_t Overflow = 0;     // groups opened beyond kMaxDepth and not yet closed
    int PendingFallback = 0;
    char32_t HighSurrogate = 0;
    std::string Out;
};

} // namespace

std::string RichTextToPlain(std::string_view info) {
    std::string text;
    // Only input that starts with the RTF header is parsed; anything else is treated as plain
    // text.
    if (info.substr(0, 5) == "{\\rtf") {
        text = TRtfReader(info).Read();
    } else {
        text.reserve(info.size());
        for (size_t i = 0; i < info.size(); ++i) {
            if (info[i] != '\r') {
                text += info[i];
            } else {
                // A lone CR and a CR LF pair each become one "\n".
                text += '\n';
                if (i + 1 < info.size() && info[i + 1] == '\n') ++i;
            }
        }
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

} // namespace pulsaro
