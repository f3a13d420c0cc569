/*
 * Maps each integer parameter id to the int32 field that holds it in the song or in a channel,
 * together with its range, and sends plug-in ids to the plug-in host, where the value carries
 * float bits. ParamAccess is the one entry point. It resolves the id through Locate, applies the
 * fraction conversion, reads the previous value, and writes under MixerLock after saving an undo
 * record. It then drives the hint bar, the on-screen control, the automation recorder and the
 * Modified flag according to the flag bits. ParamRange reuses Locate, and ParamHint takes its
 * master texts from kMasterValues.
 */
#include "song/ParamAccess.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "song/MixerLock.h"
#include "song/Song.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {

// A pointer to a channel member plus its range, so one table lookup can serve any channel through
// c->*Field.
struct TChannelField {
    int32_t TChannelSettings::*Field;
    TParamRange Range;
};

// Sub-identifiers 512..533 in order.
const TChannelField kEffectBlock[] = {
    {&TChannelSettings::DelayFeedback, {0, 256}},  {&TChannelSettings::DelayPan, {0, 256}},
    {&TChannelSettings::DelayPitch, {0, 240}},     {&TChannelSettings::DelayEchoes, {1, 9}},
    {&TChannelSettings::DelayTime, {0, 768}},      {&TChannelSettings::DelayResonance, {0, 256}},
    {&TChannelSettings::DelayCutoff, {0, 256}},    {&TChannelSettings::Shift, {0, 48}},
    {&TChannelSettings::Effect1, {0, 256}},        {&TChannelSettings::Effect2Mix, {0, 256}},
    {&TChannelSettings::Effect2Sine, {0, 256}},    {&TChannelSettings::Cutoff, {16, 1024}},
    {&TChannelSettings::Resonance, {0, 640}},      {&TChannelSettings::Stretch, {0, 512}},
    {&TChannelSettings::PreAmp, {0, 256}},         {&TChannelSettings::Decay, {0, 1024}},
    {&TChannelSettings::Attack, {0, 1024}},        {&TChannelSettings::StereoDelay, {0, 4096}},
    {&TChannelSettings::Effect3, {0, 512}},        {&TChannelSettings::Reverb, {0, 256}},
    {&TChannelSettings::ReverbType, {0, 1}},       {&TChannelSettings::FXTrack, {0, 7}},
};
// Keeps the table and the enum in step: adding a sub-identifier without a table row, or a row
// without a sub-identifier, fails to compile, because Locate indexes the table by sub -
// SubDelayFeedback.
static_assert(std::size(kEffectBlock) == SubFXTrack - SubDelayFeedback + 1);

// One song-level value: the id it answers to, the TSong member that stores it, its range and an
// optional hint format.
struct TMasterValue {
    TParamId Id;
    int32_t TSong::*Field;
    TParamRange Range;
    const char* Hint;  // the hint bar's text for a value, %1 the value in percent or cents
};

const TMasterValue kMasterValues[] = {
    {kParamMainVolume, &TSong::MainVolume, {0, 160}, QT_TRANSLATE_NOOP("Pulsaro", "Master volume %1%")},
    {kParamMainShuffle, &TSong::MainShuffle, {0, 128}, QT_TRANSLATE_NOOP("Pulsaro", "Shuffle %1%")},
    {kParamMainPitch, &TSong::MainPitch, {-1200, 1200}, QT_TRANSLATE_NOOP("Pulsaro", "Master pitch %1 cents")},
    {kParamMainResonance, &TSong::MainResonance, {0, 640}, QT_TRANSLATE_NOOP("Pulsaro", "Master filter resonance %1%")},
    {kParamMainCutoff, &TSong::MainCutoff, {16, 1024}, QT_TRANSLATE_NOOP("Pulsaro", "Master filter cutoff %1%")},
    {kParamTempo, &TSong::Tempo, {60, 999}, nullptr},
};

// Linear search over the six entries; null for every id that is not in the table, including the
// Kestrel delay ids, which Locate handles separately.
const TMasterValue* FindMaster(TParamId id) {
    for (const auto& m : kMasterValues)
        if (m.Id == id) return &m;
    return nullptr;
}

// The Kestrel delay values: feedback, panning and volume.
constexpr TParamRange kKestrelDelayRanges[] = {{0, 127}, {0, 128}, {0, 128}};
// The three ids are consecutive, so id - kParamKestrelDelayFeedback (0, 1 or 2) indexes both
// song.KestrelDelay and kKestrelDelayRanges.
bool IsKestrelDelay(TParamId id) { return id >= kParamKestrelDelayFeedback && id <= kParamKestrelDelayVolume; }

// Where an integer parameter lives in the song, with its range; null field when there is none.
struct TLocation {
    // Left null by every early return, which is how callers tell that an id addresses nothing.
    int32_t* Field = nullptr;
    TParamRange Range{0, 0};
    bool Inverted = false;  // stored as Max - value (the Kestrel filter resonance)
};

// Tries the channel layout first, then the master table, then the Kestrel delay block. A channel
// id whose channel is missing, whose sub has no entry, or whose Kestrel sub arrives on a channel
// without KestrelState yields the empty location.
TLocation Locate(TSong& song, TParamId id) {
    if (IsChannelParam(id)) {
        TChannel* c = song.FindChannel(ParamChannel(id));
        if (!c) return {};
        const int sub = ParamSub(id);
        if (sub == SubVolume) return {&c->Volume, {0, 128}};
        if (sub == SubPan) return {&c->Pan, {0, 128}};
        if (sub >= SubDelayFeedback && sub <= SubFXTrack) {
            const auto& f = kEffectBlock[sub - SubDelayFeedback];
            return {&(c->*f.Field), f.Range};
        }
        if (sub >= SubKestrelFirst && sub <= SubKestrelLast && c->KestrelState) {
            const auto& info = KestrelParamInfo[sub - SubKestrelFirst];
            // Only the sub equal to kKestrelResonanceSubId is marked inverted, so ParamAccess
            // stores Max - value for it and reads it back the same way.
            return {&c->KestrelState->Param(sub), {info.Min, info.Max}, sub == kKestrelResonanceSubId};
        }
        return {};
    }
    if (const TMasterValue* m = FindMaster(id)) return {&(song.*m->Field), m->Range};
    if (IsKestrelDelay(id)) {
        const int n = id - kParamKestrelDelayFeedback;
        return {&song.KestrelDelay[n], kKestrelDelayRanges[n]};
    }
    return {};
}

// The hint texts are TextWithArgs texts: the windows translate the format, then put the number in.
std::string Percent(int32_t v) { return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "%1%"), {std::to_string(v)}); }

// Maps 0..max onto -100..100 percent. With max 128, value 64 gives (128 - 128) * 100 / 128 = 0,
// which is shown as "Centered". Value 0 gives -100, shown as "100% left", and value 96 gives 50,
// shown as "50% right".
std::string PanText(int32_t value, int32_t max) {
    const int32_t d = (value * 2 - max) * 100 / max;
    if (d == 0) return QT_TRANSLATE_NOOP("Pulsaro", "Centered");
    return TextWithArgs(d < 0 ? QT_TRANSLATE_NOOP("Pulsaro", "%1% left") : QT_TRANSLATE_NOOP("Pulsaro", "%1% right"),
                        {std::to_string(std::abs(d))});
}

// Chooses the singular format only when the value is 0 and the plural format for every other
// value.
std::string Cents(int32_t v) {
    return TextWithArgs(v != 0 ? QT_TRANSLATE_NOOP("Pulsaro", "%1 cents") : QT_TRANSLATE_NOOP("Pulsaro", "%1 cent"),
                        {std::to_string(v)});
}

// Scales a 0..65536 fraction onto the range in 64 bits, so the product cannot overflow. With range
// {16, 1024}, fraction 32768 gives 16 + 32768 * 1008 / 65536 = 520.
int32_t FromFraction(int32_t fraction, TParamRange r) {
    return static_cast<int32_t>(r.Min + static_cast<int64_t>(fraction) * (r.Max - r.Min) / 65536);
}

// The recording side: the automation recorder when there is one, else only the touched list.
void RecordAndTouch(TSong& song, TParamId id, int32_t value, int32_t previous, uint32_t flags) {
    // When a recorder exists, it receives the change for any of the three flags and AddTouched is
    // not called here; without a recorder, only PaTouched has an effect.
    if (song.Recorder && (flags & (PaRecord | PaTouched | PaInitialEvent)))
        song.Recorder->RecordParamChange(id, value, previous, flags);
    else if (flags & PaTouched)
        song.AddTouched(id);
}

// Plug-in values travel as the bit pattern of a float in 0..1 rather than as an integer. The
// function returns 0 without touching anything when there is no host or when n is beyond the
// slot's parameter count.
int32_t PluginAccess(TSong& song, TParamId id, int32_t value, uint32_t flags) {
    const int track = PluginTrack(id), slot = PluginSlot(id), n = PluginIndex(id);
    TPluginParamHost* host = song.PluginHost;
    if (!host || n >= host->ParamCount(track, slot)) return 0;
    // A fraction of 65536 becomes the float value / 65536 and is then reinterpreted as int32, so
    // 32768 becomes the bits of 0.5.
    if (flags & PaFraction) value = std::bit_cast<int32_t>(static_cast<float>(value) / 65536.0f);
    const int32_t previous = std::bit_cast<int32_t>(host->GetParam(track, slot, n));
    if (flags & PaSet) {
        float f = std::bit_cast<float>(value);
        // A NaN fails the >= test and so becomes 0; values above 1 are cut to 1.
        f = f >= 0.0f ? std::min(f, 1.0f) : 0.0f;  // also turns NaN into 0
        value = std::bit_cast<int32_t>(f);
        TMixerGuard lock(MixerLock());
        host->SetParam(track, slot, n, f);
    } else if (flags & PaGet) {
        value = previous;
    }
    // PaGet also refreshes the panel here, unlike the integer path, where only PaMove touches the
    // control.
    if (flags & (PaPanel | PaGet | PaMove)) song.UI->RefreshPluginPanel(id);
    RecordAndTouch(song, id, value, previous, flags);
    if (flags & PaModified) song.Modified = true;
    return value;
}

} // namespace

// The const_cast exists only because Locate takes a mutable song; the returned range is read and
// no field is written.
std::optional<TParamRange> ParamRange(const TSong& song, TParamId id) {
    TLocation loc = Locate(const_cast<TSong&>(song), id);
    if (!loc.Field) return std::nullopt;
    return loc.Range;
}

// Works from the id and the value alone. Channel subs not listed here, and the tempo, return an
// empty string, so no hint is shown for them.
std::string ParamHint(const TSong& song, TParamId id, int32_t value) {
    if (IsChannelParam(id)) {
        switch (ParamSub(id)) {
        case SubVolume:
        case SubDelayFeedback: return Percent(value * 100 / 128);
        case SubPan: return PanText(value, 128);
        case SubDelayPan: return PanText(value, 256);
        // The stored value is in tenths of a semitone offset by 120: value 120 gives 0, and value
        // 240 gives 1200 cents.
        case SubDelayPitch: return Cents(value * 10 - 1200);
        case SubDelayResonance:
        // Centred on 128: value 128 shows 0%, value 0 shows -100%, and value 256 shows 100%.
        case SubDelayCutoff: return Percent((value - 128) * 100 / 128);
        default: return {};
        }
    }
    (void)song;
    switch (id) {
    // Volume and shuffle are shown as a percentage of 128, so volume 160 appears as 125%.
    case kParamMainVolume: return TextWithArgs(FindMaster(id)->Hint, {std::to_string(value * 100 / 128)});
    case kParamMainShuffle: return TextWithArgs(FindMaster(id)->Hint, {std::to_string(value * 100 / 128)});
    case kParamMainResonance: return TextWithArgs(FindMaster(id)->Hint, {std::to_string(value * 100 / 640)});
    case kParamMainCutoff: return TextWithArgs(FindMaster(id)->Hint, {std::to_string(value * 100 / 1024)});
    case kParamMainPitch:
        return TextWithArgs(value != 0 ? FindMaster(id)->Hint : QT_TRANSLATE_NOOP("Pulsaro", "Master pitch %1 cent"),
                            {std::to_string(value)});
    default: return {};
    }
}

// The order is fixed: the fraction conversion comes first, so the clamp and every later step see
// range units; previous is read before the write; and the hint, move and recorder all receive the
// final value.
int32_t ParamAccess(TSong& song, TParamId id, int32_t value, uint32_t flags) {
    if (IsPluginParam(id)) return PluginAccess(song, id, value, flags);
    TLocation loc = Locate(song, id);
    if (!loc.Field) return 0;
    // Undoes the inversion on reading, so callers always see the value in the direction of the
    // range and never the stored complement.
    auto current = [&] { return loc.Inverted ? loc.Range.Max - *loc.Field : *loc.Field; };

    if (flags & PaFraction) value = FromFraction(value, loc.Range);
    // Taken before the write so the recorder can receive the value that was replaced; with
    // PaInitialEvent, for example, recording starts from it.
    const int32_t previous = current();
    if (flags & PaSet) {
        value = std::clamp(value, loc.Range.Min, loc.Range.Max);
        // The tempo is not written into the field here: there is no lock, no undo record and no
        // field write. The GUI applies it through its own control.
        if (id == kParamTempo) {
            song.UI->RequestTempo(value);  // the GUI moves the tempo control and applies it
        } else {
            TMixerGuard lock(MixerLock());
            if (flags & PaModified) {
                // A burst of changes of one value (a wheel drag) is one undo step.
                song.History.Begin("Change value", static_cast<long>(id) + 1);
                // The undo record is saved before the field is written, so that undo restores the
                // value as it was before the whole burst of changes.
                if (IsChannelParam(id))
                    song.History.SaveChannel(song.Channel(ParamChannel(id)));
                else
                    song.History.SaveSongValues(song);
            }
            *loc.Field = loc.Inverted ? loc.Range.Max - value : value;
        }
    } else if (flags & PaGet) {
        // Without PaSet or PaGet, value stays as the converted input and is shown or recorded as
        // given.
        value = previous;
    }
    if (flags & PaHint) {
        const std::string hint = ParamHint(song, id, value);
        if (!hint.empty()) song.UI->ShowHint(hint);
    }
    if (flags & PaMove) song.UI->MoveControl(id, value);
    if (IsChannelParam(id) && (flags & (PaHint | PaMove))) {
        const int sub = ParamSub(id);
        // Channel subs 287 to 291 lie inside the Kestrel block; shown or moved changes to them
        // also redraw that channel's envelope.
        if (sub >= 287 && sub <= 291) song.UI->RedrawKestrelEnvelope(ParamChannel(id));
    }
    RecordAndTouch(song, id, value, previous, flags);
    if (flags & PaModified) song.Modified = true;
    return value;
}

} // namespace pulsaro
