#pragma once
// The parsed form of a Percoda drum script (.px) and its reader. The reader treats the text as
// hostile: bounded sizes and counts, every number range-checked, nothing but finite decimals.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace percoda {

// Limits of the format; docs/percoda-format.md lists them for script writers.
constexpr size_t MaxScriptBytes = 64 * 1024;
constexpr size_t MaxLineChars = 256;
constexpr size_t MaxSections = 8;
constexpr size_t MaxPartials = 16;
constexpr size_t MaxEnvPoints = 32;
constexpr double MaxLengthMs = 10000;
constexpr double DefaultLengthMs = 500;

enum class SectionKind { Tone, Noise, Overtones, Click };
enum class Wave { Sine, Triangle, Square };
enum class FilterType { None, Lowpass, Highpass, Bandpass };
// How a swept value moves from its start to its end over the sweep time:
// Linear in Hz, Exp at a constant ratio per millisecond, Fast drops most of the way early.
enum class Curve { Linear, Exp, Fast };

struct TEnvPoint {
    double TimeMs = 0;
    double Level = 0;
};

struct TPartial {
    double Ratio = 1;
    double Level = 1;
};

// A value that moves from Start to End over TimeMs (negative: over the whole sound).
struct TSweep {
    double Start = 0;
    double End = 0;
    double TimeMs = -1;
    Curve Shape = Curve::Exp;
};

struct TSection {
    SectionKind Kind = SectionKind::Tone;
    double Level = 1;                  // linear mix level (key `mix`), 0..8
    std::vector<TEnvPoint> Env;        // empty: the kind's default envelope
    Curve EnvCurve = Curve::Exp;       // Linear or Exp between points
    Wave Waveform = Wave::Sine;
    TSweep Freq{100, 100, -1, Curve::Exp};   // Hz; for overtones the base the ratios multiply
    double PhaseDeg = 0;               // start phase of a tone
    std::vector<TPartial> Partials;    // overtones only
    double ClickMs = 2;                // click only: decay time to -60 dB
    double ClickNoise = 0.5;           // click only: share of noise against the tone burst
    FilterType Filter = FilterType::None;
    TSweep Cutoff{1000, 1000, -1, Curve::Exp};  // Hz
    double Resonance = 0.1;            // 0..1
};

struct TScript {
    int32_t Version = 0;
    double LengthMs = -1;     // negative: from the envelopes
    double LevelDb = -1;      // peak of the normalised output, dBFS
    double Drive = 0;         // 0..1
    double Width = 0;         // 0..1
    uint32_t Seed = 1;
    std::vector<TSection> Sections;
};

enum class ParseStatus { Ok, TooNew, Malformed };

struct TParseResult {
    ParseStatus Status = ParseStatus::Ok;
    int Line = 0;             // 1-based line of the fault; 0 for the whole file
    std::string Message;
};

// Reads a whole script. On Ok `out` holds it; otherwise `out` is unspecified. A version line that
// names a newer version gives TooNew whatever follows it.
TParseResult ParseScript(std::string_view text, TScript& out);

// The sound's length in milliseconds: the length key, else the latest envelope point, else
// DefaultLengthMs; at least 1 ms.
double ResolvedLengthMs(const TScript& script);

} // namespace percoda
