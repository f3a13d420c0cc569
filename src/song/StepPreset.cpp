/*
 * Reads a step preset made of name=value lines into the current pattern's block of one channel. An
 * FXNum line chooses the row and resets the step counter to 0, and each following Val line writes
 * the next step of that row. The block is saved to history and allocated before parsing begins.
 * ApplyStepPreset reads at most kMaxPresetBytes of a file and passes the text to
 * ApplyStepPresetText.
 */
#include "song/StepPreset.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>

#include "song/Channel.h"
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

namespace {

// 1 MiB. Any longer file is read only up to this size.
constexpr size_t kMaxPresetBytes = 1 << 20;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Compares case-insensitively, byte by byte, so "fxnum" matches "FXNum".
bool NameIs(std::string_view name, std::string_view wanted) {
    return name.size() == wanted.size() &&
           std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The whole value as a decimal integer (an optional sign), else false.
bool ParseInt(std::string_view s, long long& out) {
    // from_chars does not accept a leading '+', so it is removed first: "+5" gives 5, while "-"
    // alone fails.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

void ApplyStepPresetText(TSong& song, TChannel& channel, std::string_view text) {
    const int pattern = song.CurrentPattern;
    TMixerGuard lock(MixerLock());
    // The undo step is closed as soon as the old block is saved, so the whole preset is one undo
    // step of its own.
    song.History.Begin("Step preset");
    song.History.SaveBlock(channel, pattern);
    TStepBlock* block = channel.Steps.AllocBlock(pattern);
    song.History.Close();
    // When allocation fails, nothing is written and Modified is left as it was.
    if (!block) return;
    int row = 0, step = 0;
    while (!text.empty()) {
        const size_t eol = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, eol);
        // Without a line end, the rest of the text is consumed. A CRLF pair leaves an empty line
        // between the two characters, which the check below skips.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        line = Trim(line);
        // Lines starting with an apostrophe are treated as comments.
        if (line.empty() || line.front() == '\'') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        long long v = 0;
        if (NameIs(name, "FXNum")) {
            if (!ParseInt(value, v)) v = 0;
            // An unparsable row number gives row 0, and one past the end is clamped, so 99 becomes
            // kStepRows - 1.
            row = static_cast<int>(std::clamp<long long>(v, 0, kStepRows - 1));
            step = 0;
        } else if (NameIs(name, "Val")) {
            const TFXInfo& info = FXInfo[row];
            // An unparsable value writes the row's default. A parsed value is clamped to 0..Max.
            const long long written = ParseInt(value, v) ? std::clamp<long long>(v, 0, info.Max) : info.Default;
            (*block)[StepIndex(step, row)] = static_cast<uint8_t>(written);
            // The counter stops at the last step, so extra Val lines keep overwriting step
            // kStepsPerRow - 1.
            step = std::min(step + 1, kStepsPerRow - 1);
        }
    }
    song.Modified = true;
}

bool ApplyStepPreset(TSong& song, TChannel& channel, const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    // The buffer is allocated at the limit, filled by one read and then shrunk to the number of
    // bytes actually read.
    std::string text(kMaxPresetBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read sets only eof and fail, which is normal here. Only bad counts as an error.
    if (in.bad()) return false;
    text.resize(static_cast<size_t>(in.gcount()));
    ApplyStepPresetText(song, channel, text);
    return true;
}

} // namespace pulsaro
