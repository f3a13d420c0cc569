/*
 * Parses Percoda script text into a TScript one line at a time. Each line loses its '#' comment
 * and outer spaces, and empty lines are skipped. The first remaining line must be the version
 * line; after it, lines starting with '[' open a section and all others are split into tokens and
 * read as a key with values. TReader keeps the state the lines share: the current section, a
 * bitmask of keys already given in the current part, the current line's tokens and the first
 * fault. Values are range-checked as they are read, Finish checks the whole script, and
 * ResolvedLengthMs gives the sound's length when the script sets none.
 */
#include "Script.h"

#include "PercodaPublic.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace percoda {
namespace {

// The longest line accepted is an env line: the key, up to MaxEnvPoints points and one curve word.
constexpr size_t MaxTokens = 2 + MaxEnvPoints;

// Every key a script may use. A key may appear once per section (or once in the global part),
// except `partial`.
enum Key : unsigned {
    // Each enumerator is also a bit position in the key masks below, so the list must stay below
    // 32 entries.
    KeyLength, KeyLevel, KeyDrive, KeyWidth, KeySeed,                         // global
    KeyMix, KeyEnv, KeyFilter, KeyCutoff, KeyResonance, KeyFilterSweep,      // every section
    KeyWave, KeyFreq, KeySweep, KeyPhase, KeyPartial, KeyDecay, KeyNoise,    // some sections
    KeyCount
};

struct TKeyName {
    std::string_view Name;
    Key Id;
};

// DoKey scans all of this table with Same, so the names here must be lowercase to ever match.
constexpr TKeyName KeyNames[] = {
    {"length", KeyLength}, {"level", KeyLevel}, {"drive", KeyDrive}, {"width", KeyWidth},
    {"seed", KeySeed}, {"mix", KeyMix}, {"env", KeyEnv}, {"filter", KeyFilter},
    {"cutoff", KeyCutoff}, {"resonance", KeyResonance}, {"filtersweep", KeyFilterSweep},
    {"wave", KeyWave}, {"freq", KeyFreq}, {"sweep", KeySweep}, {"phase", KeyPhase},
    {"partial", KeyPartial}, {"decay", KeyDecay}, {"noise", KeyNoise},
};

// Which keys each part of the script accepts: the global part, then one set per section kind.
constexpr unsigned Bit(Key k) { return 1u << k; }
// Keys allowed before the first section header, while TReader::Section is still null.
constexpr unsigned GlobalKeys = Bit(KeyLength) | Bit(KeyLevel) | Bit(KeyDrive) | Bit(KeyWidth) | Bit(KeySeed);
constexpr unsigned CommonKeys = Bit(KeyMix) | Bit(KeyEnv) | Bit(KeyFilter) | Bit(KeyCutoff) |
                                Bit(KeyResonance) | Bit(KeyFilterSweep);
constexpr unsigned ToneKeys = CommonKeys | Bit(KeyWave) | Bit(KeyFreq) | Bit(KeySweep) | Bit(KeyPhase);
constexpr unsigned NoiseKeys = CommonKeys;
constexpr unsigned OvertoneKeys = CommonKeys | Bit(KeyWave) | Bit(KeyFreq) | Bit(KeySweep) | Bit(KeyPartial);
constexpr unsigned ClickKeys = CommonKeys | Bit(KeyFreq) | Bit(KeyDecay) | Bit(KeyNoise);

// A kind outside the switch gets an empty mask, so every key in such a section is refused.
unsigned KeysOf(SectionKind kind) {
    switch (kind) {
    case SectionKind::Tone: return ToneKeys;
    case SectionKind::Noise: return NoiseKeys;
    case SectionKind::Overtones: return OvertoneKeys;
    case SectionKind::Click: return ClickKeys;
    }
    return 0;
}

// Folds only the token to lowercase: "TONE" matches "tone", but a word holding capitals would
// never match.
bool Same(std::string_view token, std::string_view word) {
    if (token.size() != word.size()) return false;
    for (size_t i = 0; i < token.size(); ++i) {
        char c = token[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Carriage returns never reach here, because Run strips the '\r' of each line first.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The reader's position and its first fault.
class TReader {
public:
    TReader(TScript& out) : Out(out) {}
    TParseResult Run(std::string_view text);

private:
    // Tok views point into the text passed to Run and are valid only while their line is handled.
    TScript& Out;
    TParseResult Result;
    int Line = 0;
    bool HaveVersion = false;
    // Points into Out.Sections; it stays valid because Run reserves MaxSections and DoSection
    // never pushes past that.
    TSection* Section = nullptr;
    // One bit per Key. DoSection clears it, so a key may appear again in a later section.
    unsigned Seen = 0;   // keys already given in the current part
    std::array<std::string_view, MaxTokens> Tok{};
    size_t Count = 0;

    // Records the first fault: `before`, then `quoted` in single quotes when given, then `after`.
    bool Fail(std::string_view before, std::string_view quoted = {}, std::string_view after = {}) {
        // Only the first fault is kept; later calls just return false, so callers can chain checks
        // with && and stop at the first false.
        if (Result.Status == ParseStatus::Ok) {
            Result.Status = ParseStatus::Malformed;
            Result.Line = Line;
            Result.Message.assign(before);
            if (!quoted.empty()) Result.Message.append("'").append(quoted).append("'");
            Result.Message.append(after);
        }
        return false;
    }
    bool Split(std::string_view line);
    bool DoLine(std::string_view line);
    bool DoVersion();
    bool DoSection(std::string_view head);
    bool DoKey();
    bool Args(size_t lo, size_t hi);
    bool Number(std::string_view token, double lo, double hi, double& v);
    bool Number(size_t at, double lo, double hi, double& v) { return Number(Tok[at], lo, hi, v); }
    bool CurveWord(std::string_view token, bool allowFast, Curve& c);
    bool Envelope();
    bool Finish();
};

// Fixed notation only: "1e3" stops at 'e', so ptr differs from end and the token is refused. The
// isfinite test rejects "inf" and "nan".
bool TReader::Number(std::string_view token, double lo, double hi, double& v) {
    double x = 0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, x, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !std::isfinite(x))
        return Fail("", token, " is not a number");
    if (x < lo || x > hi) return Fail("", token, " is out of range");
    v = x;
    return true;
}

bool TReader::Args(size_t lo, size_t hi) {
    // Counts the values after the key: "cutoff 200 800" has Count 3, so 2 values, which fits
    // Args(1, 2).
    if (Count - 1 < lo || Count - 1 > hi) return Fail("wrong number of values for ", Tok[0], "");
    return true;
}

// Envelopes pass allowFast false, so only sweeps may use the fast curve.
bool TReader::CurveWord(std::string_view token, bool allowFast, Curve& c) {
    if (Same(token, "linear")) c = Curve::Linear;
    else if (Same(token, "exp")) c = Curve::Exp;
    else if (allowFast && Same(token, "fast")) c = Curve::Fast;
    else return Fail("unknown curve ", token, "");
    return true;
}

// Splits at runs of spaces and tabs. A line with more than MaxTokens tokens fails before any token
// is stored past the array's end.
bool TReader::Split(std::string_view line) {
    Count = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i >= line.size()) break;
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (Count == MaxTokens) return Fail("too many values on one line");
        Tok[Count++] = line.substr(start, i - start);
    }
    return true;
}

// The number is capped at 2^30 while it is read, so a very long digit string cannot overflow and
// still counts as a version newer than this reader. "percoda 007" gives 7.
bool TReader::DoVersion() {
    if (Count != 2 || !Same(Tok[0], "percoda")) return Fail("the first line must be 'percoda <version>'");
    uint64_t v = 0;
    for (char c : Tok[1]) {
        if (c < '0' || c > '9') return Fail("the version must be a whole number");
        v = std::min<uint64_t>(v * 10 + static_cast<uint64_t>(c - '0'), 1u << 30);
    }
    if (v == 0) return Fail("the version must be 1 or more");
    Out.Version = static_cast<int32_t>(v);
    HaveVersion = true;
    return true;
}

bool TReader::DoSection(std::string_view head) {
    // The head always starts with '[' here. The length test refuses "[]" and "[x" but accepts "[
    // tone ]" once the name is trimmed.
    if (head.size() < 3 || head.back() != ']') return Fail("a section name must be written [name]");
    std::string_view name = head.substr(1, head.size() - 2);
    while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
    TSection s;
    if (Same(name, "tone")) s.Kind = SectionKind::Tone;
    else if (Same(name, "noise")) s.Kind = SectionKind::Noise;
    else if (Same(name, "overtones")) s.Kind = SectionKind::Overtones;
    else if (Same(name, "click")) {
        s.Kind = SectionKind::Click;
        s.Freq = {2500, 2500, -1, Curve::Exp};
    } else return Fail("unknown section ", name, "");
    // Click and overtones sections get their own starting frequency; tone sections keep TSection's
    // default.
    if (s.Kind == SectionKind::Overtones) s.Freq = {400, 400, -1, Curve::Exp};
    // This cap also keeps push_back within the reserved capacity, so the Section pointer of
    // earlier lines never dangles.
    if (Out.Sections.size() == MaxSections) return Fail("too many sections");
    Out.Sections.push_back(s);
    Section = &Out.Sections.back();
    Seen = 0;
    return true;
}

bool TReader::Envelope() {
    Section->Env.clear();
    size_t points = Count - 1;
    // The last value counts as a curve word only when it has no colon and at least one point comes
    // before it. "env 0:1 50:0 exp" gives two points with Exp; "env exp" alone fails as a
    // malformed point.
    if (points >= 2 && Tok[Count - 1].find(':') == std::string_view::npos) {
        if (!CurveWord(Tok[Count - 1], false, Section->EnvCurve)) return false;
        --points;
    }
    if (points == 0) return Fail("an envelope needs at least one point");
    if (points > MaxEnvPoints) return Fail("too many envelope points");
    for (size_t i = 1; i <= points; ++i) {
        const std::string_view t = Tok[i];
        const size_t colon = t.find(':');
        if (colon == std::string_view::npos) return Fail("an envelope point is written time:level");
        TEnvPoint p;
        if (!Number(t.substr(0, colon), 0, MaxLengthMs, p.TimeMs)) return false;
        if (!Number(t.substr(colon + 1), 0, 1, p.Level)) return false;
        // Equal times are allowed, which makes a step. Only a time earlier than the previous point
        // fails.
        if (!Section->Env.empty() && p.TimeMs < Section->Env.back().TimeMs)
            return Fail("envelope times must not go back");
        Section->Env.push_back(p);
    }
    return true;
}

bool TReader::DoKey() {
    const TKeyName* key = nullptr;
    for (const TKeyName& k : KeyNames)
        if (Same(Tok[0], k.Name)) key = &k;
    if (key == nullptr) return Fail("unknown key ", Tok[0], "");
    const unsigned allowed = Section == nullptr ? GlobalKeys : KeysOf(Section->Kind);
    if ((allowed & Bit(key->Id)) == 0) return Fail("", key->Name, " does not belong here");
    // Partial may repeat; its count is limited by MaxPartials instead.
    if (key->Id != KeyPartial && (Seen & Bit(key->Id)) != 0)
        return Fail("", key->Name, " is given twice");
    // The bit is set before the values are checked. Any failure ends the parse, so this never
    // wrongly blocks a later line.
    Seen |= Bit(key->Id);

    TSection* s = Section;
    switch (key->Id) {
    case KeyLength: return Args(1, 1) && Number(1, 1, MaxLengthMs, Out.LengthMs);
    case KeyLevel: return Args(1, 1) && Number(1, -40, -1, Out.LevelDb);
    case KeyDrive: return Args(1, 1) && Number(1, 0, 1, Out.Drive);
    case KeyWidth: return Args(1, 1) && Number(1, 0, 1, Out.Width);
    case KeySeed: {
        if (!Args(1, 1)) return false;
        // from_chars into uint32_t refuses a sign and any value above 4294967295.
        uint32_t seed = 0;
        const char* end = Tok[1].data() + Tok[1].size();
        const auto [ptr, ec] = std::from_chars(Tok[1].data(), end, seed);
        if (ec != std::errc() || ptr != end) return Fail("the seed must be a whole number below 4294967296");
        Out.Seed = seed;
        return true;
    }
    case KeyMix: return Args(1, 1) && Number(1, 0, 8, s->Level);
    case KeyEnv: return Args(1, MaxTokens - 1) && Envelope();
    case KeyFilter:
        if (!Args(1, 1)) return false;
        if (Same(Tok[1], "none")) s->Filter = FilterType::None;
        else if (Same(Tok[1], "lowpass")) s->Filter = FilterType::Lowpass;
        else if (Same(Tok[1], "highpass")) s->Filter = FilterType::Highpass;
        else if (Same(Tok[1], "bandpass")) s->Filter = FilterType::Bandpass;
        else return Fail("unknown filter ", Tok[1], "");
        return true;
    case KeyCutoff:
        if (!Args(1, 2) || !Number(1, 20, 20000, s->Cutoff.Start)) return false;
        // One value gives a fixed cutoff. A second value is where a sweep ends, and filtersweep
        // sets its time and shape in either order.
        s->Cutoff.End = s->Cutoff.Start;
        return Count < 3 || Number(2, 20, 20000, s->Cutoff.End);
    case KeyResonance: return Args(1, 1) && Number(1, 0, 1, s->Resonance);
    case KeyFilterSweep:
        return Args(1, 2) && Number(1, 0, MaxLengthMs, s->Cutoff.TimeMs) &&
               (Count < 3 || CurveWord(Tok[2], true, s->Cutoff.Shape));
    case KeyWave:
        if (!Args(1, 1)) return false;
        if (Same(Tok[1], "sine")) s->Waveform = Wave::Sine;
        else if (Same(Tok[1], "triangle")) s->Waveform = Wave::Triangle;
        else if (Same(Tok[1], "square")) s->Waveform = Wave::Square;
        else return Fail("unknown wave ", Tok[1], "");
        return true;
    case KeyFreq:
        // A click takes one fixed frequency. Tone and overtones sections may give a start and an
        // end.
        if (!Args(1, s->Kind == SectionKind::Click ? 1 : 2) || !Number(1, 20, 20000, s->Freq.Start)) return false;
        s->Freq.End = s->Freq.Start;
        return Count < 3 || Number(2, 20, 20000, s->Freq.End);
    case KeySweep:
        return Args(1, 2) && Number(1, 0, MaxLengthMs, s->Freq.TimeMs) &&
               (Count < 3 || CurveWord(Tok[2], true, s->Freq.Shape));
    case KeyPhase: return Args(1, 1) && Number(1, 0, 360, s->PhaseDeg);
    case KeyPartial: {
        if (!Args(2, 2)) return false;
        if (s->Partials.size() == MaxPartials) return Fail("too many partials");
        TPartial p;
        if (!Number(1, 0.1, 40, p.Ratio) || !Number(2, 0, 1, p.Level)) return false;
        s->Partials.push_back(p);
        return true;
    }
    case KeyDecay: return Args(1, 1) && Number(1, 0.1, 50, s->ClickMs);
    case KeyNoise: return Args(1, 1) && Number(1, 0, 1, s->ClickNoise);
    // Never reached through the table: no name maps to KeyCount.
    case KeyCount: break;
    }
    return Fail("unknown key");
}

bool TReader::DoLine(std::string_view line) {
    // The length is checked before trimming. Control characters are checked before the '#' cut, so
    // they are refused even inside a comment.
    if (line.size() > MaxLineChars) return Fail("line too long");
    for (char c : line)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            return Fail("control character in the text");
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    if (line.empty()) return true;
    if (!HaveVersion) {
        return Split(line) && DoVersion();
    }
    if (line.front() == '[') return DoSection(line);
    return Split(line) && DoKey();
}

bool TReader::Finish() {
    Line = 0;
    if (!HaveVersion) return Fail("the script is empty");
    if (Out.Sections.empty()) return Fail("the script has no sections");
    for (const TSection& s : Out.Sections)
        if (s.Kind == SectionKind::Overtones && s.Partials.empty())
            return Fail("an [overtones] section needs at least one partial");
    return true;
}

TParseResult TReader::Run(std::string_view text) {
    // Clears any earlier content, so a failed parse leaves Out holding only what was read before
    // the fault.
    Out = TScript{};
    Out.Sections.reserve(MaxSections);
    if (text.size() > MaxScriptBytes) {
        Fail("the script is larger than 64 KiB");
        return Result;
    }
    // A UTF-8 byte order mark, as some editors write, is skipped.
    size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Past the final newline, at exceeds the text size, so a trailing "\n" adds no empty line.
        at = end + 1;
        ++Line;
        if (!DoLine(line)) return Result;
        // A newer version may use keys this reader does not know: stop before reading them.
        if (HaveVersion && Out.Version > PercodaScriptVersion) {
            // Status is still Ok here, because DoLine succeeded, so this overwrites no earlier
            // fault.
            Result.Status = ParseStatus::TooNew;
            Result.Line = Line;
            Result.Message = "the script needs a newer renderer";
            return Result;
        }
    }
    Finish();
    return Result;
}

} // namespace

TParseResult ParseScript(std::string_view text, TScript& out) { return TReader(out).Run(text); }

double ResolvedLengthMs(const TScript& script) {
    // An explicit length wins. Otherwise the latest final envelope point is used: envelopes ending
    // at 0.4 and 120 ms give 120, one ending at 0.4 ms alone gives 1 ms, and none past 0 gives
    // DefaultLengthMs.
    if (script.LengthMs > 0) return script.LengthMs;
    double latest = 0;
    for (const TSection& s : script.Sections)
        if (!s.Env.empty()) latest = std::max(latest, s.Env.back().TimeMs);
    return latest > 0 ? std::max(latest, 1.0) : DefaultLengthMs;
}

} // namespace percoda
