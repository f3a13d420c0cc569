#include "song/SongSettings.h"

#include <algorithm>
#include <charconv>

#include "song/EditCommand.h"
#include "song/Song.h"

namespace pulsaro {

namespace {
// Merge keys of the gestures below; negative, so they never meet a ParamAccess key (id + 1).
constexpr long kDelayStepsKey = -100;
// The enum values 0, 1 and 2 give Title -101, Info -102 and URL -103, so typing in one field never
// merges into an undo step of another.
constexpr long kSongTextKey = -101;  // - field
} // namespace

void SetPatternLength(TSong& song, int notesPerPattern, int repeatBlock) {
    // Clamping happens before the no-change test, so for example 100 is compared as 64.
    notesPerPattern = std::clamp(notesPerPattern, 8, 64);
    repeatBlock = std::clamp(repeatBlock, 1, 64);
    if (notesPerPattern == song.NotesPerPattern && repeatBlock == song.RepeatBlock) return;
    TCommandScope scope(song, "Pattern length");
    // The old values are saved before they are overwritten, so that undo restores them.
    scope.Undo().SaveSongValues(song);
    song.RepeatBlock = repeatBlock;
    song.NotesPerPattern = notesPerPattern;
}

// Only spaces are trimmed. The parsed value is returned without any range check, so "  48 " gives
// 48 and "7" gives 7.
int ParseTimebase(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty entry, trailing characters or an out-of-range number all give 96, so "48x" gives
    // 96.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 96;
    return value;
}

// The upper bound of 768 equals 16 whole steps of 48 parts each.
void SetKestrelDelaySteps(TSong& song, int steps) {
    steps = std::clamp(steps, 0, 768);
    if (song.KestrelDelay[3] == steps) return;
    // A slider drag is one step: the GUI closes it when the slider is released.
    TMixerGuard lock(MixerLock());
    song.History.Begin("Delay steps", kDelayStepsKey);
    song.History.SaveSongValues(song);
    song.KestrelDelay[3] = steps;
    song.Modified = true;
}

// For example, a value of 150 splits into 150 / 48 = 3 and a remainder of 6, giving "name 3:06".
std::string StepTimeText(std::string_view name, int value) {
    const int rest = value % 48;
    return std::string(name) + " " + std::to_string(value / 48) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void SetLogarithmicLevels(TSong& song, bool on) {
    if (song.LogarithmicLevels == on) return;
    TCommandScope scope(song, "Logarithmic levels");
    scope.Undo().SaveSongValues(song);
    song.LogarithmicLevels = on;
}

void SetSongText(TSong& song, TSongText field, const std::string& text, bool shown) {
    std::string& target = field == TSongText::Title ? song.Title : field == TSongText::Info ? song.Info : song.URL;
    // When `check` holds, the change proceeds even if the text is unchanged, so showing an
    // unchanged info text still sets the flag.
    const bool check = shown && field != TSongText::Title && !song.ShowInfoOnOpen;
    if (target == text && !check) return;
    TMixerGuard lock(MixerLock());
    song.History.Begin(field == TSongText::Title ? "Title" : field == TSongText::Info ? "Info" : "URL",
                       kSongTextKey - static_cast<long>(field));
    song.History.SaveSongValues(song);
    target = text;
    if (check) song.ShowInfoOnOpen = true;
    song.Modified = true;
}

void SetShowInfoOnOpen(TSong& song, bool on) {
    if (song.ShowInfoOnOpen == on) return;
    TCommandScope scope(song, "Show info on open");
    scope.Undo().SaveSongValues(song);
    song.ShowInfoOnOpen = on;
}

namespace {

// The code point of the UTF-8 sequence at `i` (advancing `i`); a broken sequence gives '?'.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // For a lead byte, `more` is the number of continuation bytes: 1 for 0xC0..0xDF, 2 for
    // 0xE0..0xEF and 3 for 0xF0..0xF7. A stray continuation byte 0x80..0xBF gives -1 and is
    // returned as '?'.
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0 || b >= 0xF8) return U'?';
    // The mask keeps only the payload bits of the lead byte. For "é" (C3 A9), c starts as 0x03 and
    // becomes (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> more);
    for (; more > 0; --more) {
        // On a truncated sequence or a byte that is not a continuation, `i` stays on the offending
        // byte, so the next call decodes it as a fresh start.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'?';
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

void AppendUnicode(std::string& out, char32_t c) {
    // \u takes a signed 16-bit number; characters beyond the first plane go as two surrogates.
    auto unit = [&](uint32_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
    if (c > 0xFFFF) {
        c -= 0x10000;
        unit(0xD800 + (c >> 10));
        unit(0xDC00 + (c & 0x3FF));
    } else {
        unit(c);
    }
}

} // namespace

std::string PlainToRichText(std::string_view text) {
    // The stream opens with an RTF header that declares one font and \fs20, a size counted in
    // half-points, so 10 pt. The closing brace is appended at the end.
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        switch (c) {
        case U'\\': out += "\\\\"; break;
        case U'{': out += "\\{"; break;
        case U'}': out += "\\}"; break;
        case U'\n': out += "\\par\n"; break;
        // Dropping carriage returns makes a CRLF pair produce a single \par.
        case U'\r': break;
        case U'\t': out += "\\tab "; break;
        default:
            // Any other control character below 0x20 is dropped.
            if (c < 0x20) break;
            if (c < 0x80)
                out += static_cast<char>(c);
            else
                AppendUnicode(out, c);
        }
    }
    out += "}";
    return out;
}

} // namespace pulsaro
