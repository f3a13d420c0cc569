/*
 * Holds one effect-track slot and forwards each operation to whichever effect it holds. An LV2
 * effect is checked first, then a VST effect, and an empty slot gives zero, empty text or nothing.
 * VST calls go through opcodes dispatched on the effect record. LV2 calls go to TLv2Plugin. Every
 * load starts with Unload, so a slot never holds both kinds. HostCallback finds the slot again
 * through the record's User field, which SwapEffect keeps pointing at the slot that owns the
 * effect. VST render calls run inside TProcessScope, so that parameter moves made during
 * processing are dropped and the floating-point state is restored afterwards.
 */
#include "plugins/DSPPlugin.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>

#include "platform/FloatState.h"
#include "plugins/Lv2World.h"
#include "plugins/PluginError.h"
#include "song/ParamAccess.h"
#include "platform/LittleEndian.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {
// Caps how many names FillProgramNames reads, whatever count the record reports: a record claiming
// 100000 programs yields 4096 names.
constexpr int32_t kMaxPrograms = 4096; // program names read from a VST effect

// Set while this thread runs an effect's process entry: a parameter the effect moves from there
// is not passed on, because the parameter access refreshes controls and records automation,
// which the render path must not do.
thread_local bool InProcess = false;

// Covers exactly one call into an effect's process entry. On leaving it clears the flag and resets
// the floating-point environment, so rounding or exception-mask changes made by the effect do not
// carry over into the rest of the render thread.
struct TProcessScope {
    TProcessScope() { InProcess = true; }
    ~TProcessScope() {
        InProcess = false;
        RestoreFloatState();
    }
};
} // namespace

// Answers the effect's requests to the host. Only automation does any work; the other known
// opcodes get fixed answers, and anything unknown gets 0.
intptr_t TDSPPlugin::HostCallback(vst::TEffectRecord* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* ptr, float option) {
    (void)value, (void)ptr;
    switch (opcode) {
    case vst::HostAutomate: {
        // The effect moved one of its parameters itself (its editor): record it like a control.
        auto* slot = effect ? static_cast<TDSPPlugin*>(effect->User) : nullptr;
        // The automation is dropped when the record has no slot, when the slot has no song, when
        // it comes from inside processing, or when the index falls outside the slot's parameter
        // span.
        if (slot && slot->Song && !InProcess && index >= 0 && index < kPluginSlotSpan)
            ParamAccess(*slot->Song, slot->ParamBase + index, std::bit_cast<int32_t>(option), kPaSliderFlags);
        return 0;
    }
    case vst::HostVersion:
        return 2;
    case vst::HostCurrentId:
        return vst::kHostCurrentId;
    case vst::HostIdle:
        return 1;
    default:
        return 0;
    }
}

bool TDSPPlugin::LoadVst(const std::string& path) {
    // Unload first, so a failed load still leaves the slot empty and never holding the previous
    // effect.
    Unload();
    Vst = TVstEffect::Open(path, HostCallback, this);
    if (!Vst) return false;
    // Interface version 2 and later effects are refused.
    if (Vst->Dispatch(vst::OpGetVersion) >= 2 ||
        Vst->Dispatch(vst::OpBlockSizeAndRate, 0, BlockLength, nullptr, 44100.0f) != 0) {
        // A version query of 2 or more, or a nonzero answer to the combined block-size-and-rate
        // call, both end here. Each sets PluginVersion2 and empties the slot.
        PluginErrorCode() = PluginVersion2;
        Unload();
        return false;
    }
    // The chain hands planar effects one or two arrays; other counts would read past them.
    const vst::TEffectRecord* r = Vst->Record;
    // Only planar effects are checked. An interleaved effect is processed in one stereo buffer in
    // place, so its port counts are not used.
    if (!Interleaved() &&
        (r->InputCount < 1 || r->InputCount > 2 || r->OutputCount < 1 || r->OutputCount > 2)) {
        PluginErrorCode() = PluginNoLayout;
        Unload();
        return false;
    }
    Path = path;
    // The shown name is the file name without folder or extension: "/fx/Reverb.so" gives "Reverb".
    Name = std::filesystem::path(path).stem().string();
    // Setup order: open, then sample rate, block size and the slot's stored tempo, and finally
    // resume, so the effect is running when Enabled becomes true.
    Vst->Dispatch(vst::OpOpen);
    Vst->Dispatch(vst::OpSetSampleRate, 0, 0, nullptr, 44100.0f);
    Vst->Dispatch(vst::OpSetBlockSize, 0, BlockLength);
    SetTempo(Tempo, SamplesPerStep);
    Vst->Dispatch(vst::OpSuspendResume, 0, 1);
    Enabled = true;
    return true;
}

bool TDSPPlugin::LoadLv2(const std::string& uri) {
    Unload();
    // Unknown URIs fail with PluginCannotCreate, and the slot stays empty after the Unload above.
    const LilvPlugin* plugin = TLv2World::Get().FindByUri(uri);
    if (!plugin) {
        PluginErrorCode() = PluginCannotCreate;
        return false;
    }
    int error = PluginNoError;
    Lv2 = TLv2Plugin::Create(plugin, BlockLength, error);
    if (!Lv2) {
        // Create reports its own reason (missing feature, unusable port layout, failed
        // instantiation) through `error`, which is copied into the shared error code.
        PluginErrorCode() = error;
        return false;
    }
    Name = Lv2->Name;
    Enabled = true;
    return true;
}

// Resolves the class identifier to a URI and loads by URI. Only the not-found path unloads here,
// because the URI overload unloads for itself.
bool TDSPPlugin::LoadLv2(const TClassId& id) {
    const LilvPlugin* plugin = TLv2World::Get().FindById(id);
    if (!plugin) {
        Unload();
        PluginErrorCode() = PluginCannotCreate;
        return false;
    }
    // The URI is copied into a std::string before lilv's node could go away.
    return LoadLv2(lilv_node_as_uri(lilv_plugin_get_uri(plugin)));
}

void TDSPPlugin::Unload() {
    // The callback runs before anything is disabled or freed, so code closing an editor still
    // finds the plug-in alive. An empty slot skips it.
    if (!Empty() && BeforeUnload) BeforeUnload();
    if (!Empty()) SetEnabled(false);
    Vst.reset(); // sends the close opcode and releases the library
    Lv2.reset();
    ProgramNames.clear();
    Path.clear();
    // Restores the same default name the member starts with, so an unloaded slot and a fresh one
    // show the same text.
    Name = QT_TRANSLATE_NOOP("Pulsaro", "(none)");  // as the member starts
}

// ParamBase, Song, BeforeUnload, BlockLength, Tempo and SamplesPerStep are deliberately not
// exchanged: they belong to the slot position, not to the effect.
void TDSPPlugin::SwapEffect(TDSPPlugin& other) {
    std::swap(Path, other.Path);
    std::swap(Name, other.Name);
    std::swap(ProgramNames, other.ProgramNames);
    std::swap(Enabled, other.Enabled);
    std::swap(Vst, other.Vst);
    std::swap(Lv2, other.Lv2);
    // The host callback finds the slot through the record: parameter changes the effect makes
    // itself must reach the slot's new ParamBase.
    if (Vst) Vst->Record->User = this;
    if (other.Vst) other.Vst->Record->User = &other;
}

void TDSPPlugin::SetEnabled(bool on) {
    const bool was = Enabled;
    // Enabled can only be true when an effect is loaded, whatever `on` says.
    Enabled = on && !Empty();
    // The VST effect receives suspend or resume on every call, even repeated ones. The LV2 effect
    // is reactivated only on an off-to-on change.
    if (Vst) Vst->Dispatch(vst::OpSuspendResume, 0, on ? 1 : 0);
    // Switching an LV2 effect on restarts it: its old tails do not leak into new sound.
    if (Lv2 && Enabled && !was) Lv2->Reactivate();
}

void TDSPPlugin::Reset() {
    // A disabled slot stays disabled. For an enabled one, the off-then-on pair sends a VST effect
    // suspend then resume, and reactivates an LV2 effect.
    if (!Enabled) return;
    SetEnabled(false);
    SetEnabled(true);
}

void TDSPPlugin::SetBlockSize(int32_t frames) {
    // The length is stored even when the slot is empty, so the next LoadVst passes it to the
    // effect.
    BlockLength = frames;
    if (Vst) Vst->Dispatch(vst::OpSetBlockSize, 0, frames);
    // LV2 effects are run in pieces of at most their bounded block length whatever the block.
}

void TDSPPlugin::SetTempo(int32_t tempo, int32_t samplesPerStep) {
    // Stored even with no effect loaded: LoadVst replays these values through SetTempo.
    Tempo = tempo;
    SamplesPerStep = samplesPerStep;
    // The step length goes in the integer argument and the tempo in the float argument.
    if (Vst) Vst->Dispatch(vst::OpSetTempo, 0, samplesPerStep, nullptr, static_cast<float>(tempo));
}

void TDSPPlugin::FillProgramNames() {
    ProgramNames.clear();
    if (Lv2) {
        ProgramNames = Lv2->PresetNames();
    } else if (Vst) {
        // A negative program count gives zero iterations.
        const int32_t count = std::min(Vst->Record->ProgramCount, kMaxPrograms);
        for (int32_t i = 0; i < count; ++i) {
            // Each program must be selected before its name is read. Afterwards program 0 is left
            // selected, whatever was selected before.
            Vst->Dispatch(vst::OpSetProgram, 0, i);
            ProgramNames.push_back(Vst->Text(vst::OpGetProgramName, 0));
        }
        if (count > 0) Vst->Dispatch(vst::OpSetProgram, 0, 0);
    }
}

void TDSPPlugin::SelectProgram(int index) {
    // The LV2 side checks the preset index itself; a VST index is only sent when it lies within
    // the record's program count.
    if (Lv2)
        Lv2->SelectPreset(index);
    else if (Vst && index >= 0 && index < Vst->Record->ProgramCount)
        Vst->Dispatch(vst::OpSetProgram, 0, index);
}

int TDSPPlugin::ParamCount() const {
    if (Lv2) return Lv2->ParamCount();
    // A VST count is clamped to the slot's parameter span, e.g. a record reporting 300 with a span
    // of 256 gives 256, so every parameter maps to an id inside the slot.
    if (Vst) return std::clamp(Vst->Record->ParamCount, 0, kPluginSlotSpan);
    return 0;
}

std::string TDSPPlugin::ParamName(int n) const {
    if (Lv2) return Lv2->ParamName(n);
    // Names and texts are only asked of a VST effect for indices below the clamped ParamCount;
    // other indices give empty text.
    return Vst && n >= 0 && n < ParamCount() ? Vst->Text(vst::OpGetParamName, n) : std::string();
}

std::string TDSPPlugin::ParamText(int n) const {
    if (Lv2) return Lv2->ParamText(n);
    return Vst && n >= 0 && n < ParamCount() ? Vst->Text(vst::OpGetParamText, n) : std::string();
}

std::string TDSPPlugin::ParamUnit(int n) const {
    if (Lv2) return Lv2->ParamUnit(n);
    return Vst && n >= 0 && n < ParamCount() ? Vst->Text(vst::OpGetParamUnit, n) : std::string();
}

float TDSPPlugin::GetParam(int n) const {
    if (Lv2) return Lv2->GetParam(n);
    // An empty slot reads as 0.
    return Vst ? Vst->GetParam(n) : 0.0f;
}

void TDSPPlugin::SetParam(int n, float value) {
    // The value is clamped to 0..1 before it reaches either kind of effect. A NaN fails `>= 0` and
    // becomes 0; 1.7 becomes 1.
    value = value >= 0.0f ? std::min(value, 1.0f) : 0.0f; // also NaN
    if (Lv2)
        Lv2->SetParam(n, value);
    else if (Vst)
        Vst->SetParam(n, value);
}

// For LV2 the Turtle text is returned as raw bytes. For VST, each parameter's float is written as
// 4 little-endian bytes, in parameter order, so 3 parameters give 12 bytes. An empty slot gives no
// bytes.
std::vector<uint8_t> TDSPPlugin::SaveState() const {
    std::vector<uint8_t> bytes;
    if (Lv2) {
        const std::string text = Lv2->SaveState();
        bytes.assign(text.begin(), text.end());
    } else if (Vst) {
        for (int n = 0; n < ParamCount(); ++n) {
            // Bit-copying the float keeps its value exactly, including values outside 0..1, until
            // LoadState clamps them through SetParam.
            const uint32_t v = std::bit_cast<uint32_t>(Vst->GetParam(n));
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
        }
    }
    return bytes;
}

void TDSPPlugin::LoadState(const std::vector<uint8_t>& state) {
    if (Lv2) {
        Lv2->LoadState(std::string(state.begin(), state.end()));
    } else if (Vst) {
        // Only whole 4-byte values are read, and never more than the current parameter count. For
        // example, 10 bytes with 5 parameters restore parameters 0 and 1 and ignore the 2 trailing
        // bytes.
        const size_t count = std::min(state.size() / 4, static_cast<size_t>(ParamCount()));
        for (size_t n = 0; n < count; ++n) {
            const uint8_t* b = state.data() + 4 * n;
            const uint32_t v = ReadU32LE(b);
            // The value passes through SetParam, so stored NaN or out-of-range bits arrive as
            // 0..1.
            SetParam(static_cast<int>(n), std::bit_cast<float>(v));
        }
    }
}

int TDSPPlugin::Inputs() const {
    if (Lv2) return Lv2->Inputs;
    return Vst ? Vst->Record->InputCount : 0;
}

int TDSPPlugin::Outputs() const {
    if (Lv2) return Lv2->Outputs;
    return Vst ? Vst->Record->OutputCount : 0;
}

// Both the flag and the function pointer must be present; either one alone means the planar path.
bool TDSPPlugin::Interleaved() const {
    return Vst && (Vst->Record->Flags & vst::FlagInterleaved) && Vst->Record->ProcessInterleaved;
}

// LV2 effects replace their outputs unless they declare in-place processing broken. VST needs both
// the flag and the replacing entry.
bool TDSPPlugin::CanReplace() const {
    if (Lv2) return !Lv2->InPlaceBroken;
    return Vst && (Vst->Record->Flags & vst::FlagCanReplace) && Vst->Record->ProcessReplacing;
}

// Requires a loaded VST effect, because Vst is dereferenced directly. The same buffer is passed as
// input and output.
void TDSPPlugin::ProcessInterleaved(float* buffer, int32_t frames) {
    TProcessScope scope;
    Vst->Record->ProcessInterleaved(Vst->Record, buffer, buffer, frames);
}

void TDSPPlugin::ProcessPlanar(float** in, float** out, int32_t frames) {
    // LV2 runs outside TProcessScope; TLv2Plugin::Run restores the floating-point state itself.
    if (Lv2) {
        Lv2->Run(in, out, frames);
        return;
    }
    TProcessScope scope;
    vst::TEffectRecord* r = Vst->Record;
    // Shared buffers use the replacing entry when the effect has one. Otherwise, including
    // separate buffers, the accumulating entry is used if present, and nothing runs when neither
    // exists.
    if (in == out && r->ProcessReplacing)
        r->ProcessReplacing(r, in, out, frames);
    else if (r->Process)
        r->Process(r, in, out, frames);
}

} // namespace pulsaro
