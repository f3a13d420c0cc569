/*
 * Owns the effect slots of each effect track and ties them to the song, the mixer and the engine.
 * Attach installs the host as the mixer's effects handler and as the engine's transport hook, and
 * remembers what was there so Detach can restore it and the transport hooks can forward to it. The
 * Choose, Empty, Move, Restore and Load methods change a slot under MixerLock and mirror the
 * result into Song.EffectSlots. ProcessEffectTrack runs a track's enabled slots on its audio, and
 * RefreshKeep runs after slot changes so the engine knows which tracks have an enabled effect.
 */
#include "plugins/PluginHost.h"

#include <algorithm>
#include <filesystem>

#include "automation/Automation.h"
#include "engine/Engine.h"
#include "plugins/Lv2World.h"
#include "plugins/PluginError.h"
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {
// A do-nothing hook, so Previous is never null before Attach or after Detach.
TTransportHook NoTransport;

// Interleaves the held planar form back into the track buffer: one array goes to both channels.
void Merge(float* buffer, float* const* pair, int channels, int32_t frames) {
    // channels is the number of planar arrays held; with 1, pair[0] is written to both left and
    // right.
    for (int32_t i = 0; i < frames; ++i) {
        buffer[2 * i] = pair[0][i];
        buffer[2 * i + 1] = pair[channels == 1 ? 0 : 1][i];
    }
}

// Splits the track buffer for an effect of `inputs` inputs: one input gets the mono mix in both
// arrays, two get left and right.
void Split(const float* buffer, float* const* pair, int inputs, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        if (inputs == 1) {
            // A mono input gets the average of left and right, copied into both arrays.
            pair[0][i] = pair[1][i] = (buffer[2 * i] + buffer[2 * i + 1]) * 0.5f;
        } else {
            pair[0][i] = buffer[2 * i];
            pair[1][i] = buffer[2 * i + 1];
        }
    }
}
} // namespace

TPluginHost::TPluginHost(TSong& song) : Song(song), Previous(&NoTransport) {
    for (int t = 0; t < kEffectTracks; ++t)
        for (int s = 0; s < kSlotsPerTrack; ++s) {
            // Each slot's first parameter id; its automation range runs kPluginSlotSpan ids from
            // here.
            Slots[t][s].ParamBase = PluginParam(t, s, 0);
            Slots[t][s].Song = &song;
        }
    TMixerGuard lock(MixerLock());
    Song.PluginHost = this;
}

TPluginHost::~TPluginHost() {
    // Detach restores the mixer's and engine's hooks first; the slots are unloaded after that,
    // under the lock.
    Detach();
    TMixerGuard lock(MixerLock());
    UnloadAll();
    if (Song.PluginHost == this) Song.PluginHost = nullptr;
}

void TPluginHost::UnloadAll() {
    TMixerGuard lock(MixerLock());
    for (auto& track : Slots)
        for (TDSPPlugin& p : track)
            p.Unload();
    RefreshKeep();
}

void TPluginHost::Attach(TMixer& mixer) {
    Detach();
    TMixerGuard lock(MixerLock());
    Mixer = &mixer;
    Engine = &mixer.Engine;
    // The handlers in place are kept so Detach can restore them and so transport calls keep
    // reaching Previous.
    PreviousEffects = mixer.Effects;
    mixer.Effects = this;
    Previous = Engine->Transport;
    Engine->Transport = this;
    for (auto& track : Slots)
        for (TDSPPlugin& p : track) {
            // Each slot takes the engine's block size and the song's tempo now; the transport
            // hooks at the end of the file keep them current.
            p.SetBlockSize(Engine->BlockSize());
            p.SetTempo(Song.Tempo, Song.SamplesPerStep());
        }
    RefreshKeep();
}

void TPluginHost::Detach() {
    if (!Mixer) return;
    TMixerGuard lock(MixerLock());
    // A hook that something else has replaced since Attach is left alone.
    if (Mixer->Effects == this) Mixer->Effects = PreviousEffects;
    if (Engine->Transport == this) Engine->Transport = Previous;
    // Once the host is detached, no track is kept for effects.
    Engine->TrackKeep.fill(false);
    Previous = &NoTransport;
    Mixer = nullptr;
    Engine = nullptr;
}

std::vector<std::string> TPluginHost::VstNames() const {
    std::vector<std::string> names;
    // Both folders are listed, and the sort and unique drop a name that appears in both.
    for (const std::string& folder : {ProgramVstFolder, UserVstFolder}) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) continue;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == ".so" && entry.is_regular_file(ec))
                names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string TPluginHost::VstLibrary(const std::string& name) const {
    // Only plain names are accepted, so the library is always a file directly inside one of the
    // two folders.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    // The user folder is checked first, so its library wins over a program library of the same
    // name.
    for (const std::string& folder : {UserVstFolder, ProgramVstFolder}) {
        if (folder.empty()) continue;
        const fs::path file = fs::path(folder) / (name + ".so");
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

void TPluginHost::Loaded(int track, int slot) {
    TDSPPlugin& p = Slots[track][slot];
    p.FillProgramNames();
    TPluginSlotData& data = Song.EffectSlots[track][slot];
    // An empty slot clears its saved data. A loaded slot records its name and, for LV2 only, its
    // 16-byte class id, and starts with no saved state.
    if (p.Empty()) {
        data.Clear();
    } else {
        data.Name = p.Name;
        if (p.IsLv2()) {
            const TClassId id = p.ClassId();
            data.ClassId.assign(id.begin(), id.end());
        } else {
            data.ClassId.clear();
        }
        data.State.clear();
    }
    RefreshKeep();
}

bool TPluginHost::Probed(TPluginProbe::TKind kind, const std::string& target) {
    // With no probe set, or nothing to try, loading goes ahead.
    if (!Probe || target.empty()) return true;
    switch (Probe->Check(kind, target)) {
    case TPluginProbe::Crashed:
        PluginErrorCode() = PluginCrashed;
        return false;
    case TPluginProbe::TimedOut:
        PluginErrorCode() = PluginHung;
        return false;
    default:
        return true;
    }
}

bool TPluginHost::ChooseVst(int track, int slot, const std::string& name) {
    if (!Valid(track, slot)) return false;
    PluginErrorCode() = PluginNoError;
    const std::string library = VstLibrary(name);
    // The probe runs before MixerLock is taken; a crash or hang sets the error code, and the load
    // is not tried.
    const bool safe = Probed(TPluginProbe::Vst, library);
    TMixerGuard lock(MixerLock());
    const bool ok = safe && !library.empty() && Slots[track][slot].LoadVst(library);
    // A failed load leaves the slot empty, and Loaded then clears its song data.
    if (!ok) Slots[track][slot].Unload();
    Loaded(track, slot);
    return ok;
}

bool TPluginHost::ChooseLv2(int track, int slot, const std::string& uri) {
    if (!Valid(track, slot)) return false;
    PluginErrorCode() = PluginNoError;
    const bool safe = Probed(TPluginProbe::Lv2, uri);
    TMixerGuard lock(MixerLock());
    const bool ok = safe && Slots[track][slot].LoadLv2(uri);
    if (!ok) Slots[track][slot].Unload();
    Loaded(track, slot);
    return ok;
}

void TPluginHost::EmptySlot(int track, int slot) {
    if (!Valid(track, slot)) return;
    TMixerGuard lock(MixerLock());
    // MixerLock, then AutomationLock (inside): the order the mixer thread takes them in.
    if (Automation) {
        const TParamId base = Slots[track][slot].ParamBase;
        // Drops every automation event in the slot's parameter range.
        Automation->DeleteParamEvents(base, base + kPluginSlotSpan - 1);
    }
    Slots[track][slot].Unload();
    Loaded(track, slot);
}

void TPluginHost::MoveSlot(int track, int slot, int newSlot) {
    if (!Valid(track, slot) || !Valid(track, newSlot) || slot == newSlot) return;
    TMixerGuard lock(MixerLock());
    Slots[track][slot].SwapEffect(Slots[track][newSlot]);
    std::swap(Song.EffectSlots[track][slot], Song.EffectSlots[track][newSlot]);
    if (Automation) {
        const TParamId a = PluginParam(track, slot, 0), b = PluginParam(track, newSlot, 0);
        // Events of the two slots trade places. Example: moving slot 1 to slot 3 retargets an
        // event on slot 1's parameter k to slot 3's parameter k, and one on slot 3's parameter k
        // to slot 1's.
        Automation->ForEachEvent([&](TRecEvent& e) {
            if (e.Target >= a && e.Target < a + kPluginSlotSpan)
                e.Target += b - a;
            else if (e.Target >= b && e.Target < b + kPluginSlotSpan)
                e.Target -= b - a;
        });
    }
    RefreshKeep();
}

void TPluginHost::RestoreSlot(int track, int slot, const TPluginSlotData& data) {
    if (!Valid(track, slot)) return;
    TDSPPlugin& p = Slots[track][slot];
    TMixerGuard lock(MixerLock());
    // Saved data names an LV2 effect when it carries a 16-byte class id; otherwise it names a VST
    // library by Name.
    const bool lv2 = data.ClassId.size() == 16;
    const TClassId id = p.ClassId();
    // The identity: an LV2 effect's class identifier, a VST effect's library name.
    const bool same = !p.Empty() && p.IsLv2() == lv2 &&
                      (lv2 ? std::equal(id.begin(), id.end(), data.ClassId.begin()) : p.Name == data.Name);
    // With no name and no class id, the slot is emptied.
    if (data.Name.empty() && !lv2) {
        p.Unload();
    } else if (!same) {
        // Errors are not reported here: the slot keeps its data as a project load does.
        const int error = PluginErrorCode();
        LoadSaved(track, slot, data);
        PluginErrorCode() = error;
    }
    // When the identity matches, the state loads into the effect already present, without loading
    // the plug-in again.
    if (!p.Empty()) {
        p.LoadState(data.State);
        p.SetEnabled(data.Enabled);
    }
    // The song keeps the data even when the load failed.
    Song.EffectSlots[track][slot] = data;
    RefreshKeep();
}

bool TPluginHost::LoadSaved(int track, int slot, const TPluginSlotData& data) {
    TDSPPlugin& p = Slots[track][slot];
    bool ok = false;
    // An LV2 effect is found by class id among the installed effects; an id that is no longer
    // installed sets PluginCannotCreate.
    if (data.ClassId.size() == 16) {
        TClassId id;
        std::copy(data.ClassId.begin(), data.ClassId.end(), id.begin());
        const LilvPlugin* plugin = TLv2World::Get().FindById(id);
        const std::string uri = plugin ? lilv_node_as_uri(lilv_plugin_get_uri(plugin)) : "";
        if (uri.empty()) {
            PluginErrorCode() = PluginCannotCreate;
        } else if (Probed(TPluginProbe::Lv2, uri)) {
            TMixerGuard lock(MixerLock());
            ok = p.LoadLv2(uri);
        }
    } else if (const std::string library = VstLibrary(data.Name); !library.empty() && Probed(TPluginProbe::Vst, library)) {
        TMixerGuard lock(MixerLock());
        ok = p.LoadVst(library);
    }
    TMixerGuard lock(MixerLock());
    // Any failure leaves the slot empty.
    if (!ok) p.Unload();
    else p.FillProgramNames();
    return ok;
}

void TPluginHost::SetEnabled(int track, int slot, bool on) {
    if (!Valid(track, slot)) return;
    TMixerGuard lock(MixerLock());
    Slots[track][slot].SetEnabled(on);
    // The song stores the Enabled value the slot ends up with, not the requested one.
    Song.EffectSlots[track][slot].Enabled = Slots[track][slot].Enabled;
    RefreshKeep();
}

void TPluginHost::SelectProgram(int track, int slot, int index) {
    if (!Valid(track, slot)) return;
    TMixerGuard lock(MixerLock());
    Slots[track][slot].SelectProgram(index);
}

bool TPluginHost::LoadSlot(int track, int slot, TPluginSlotData& data) {
    if (!Valid(track, slot)) return false;
    TDSPPlugin& p = Slots[track][slot];
    PluginErrorCode() = PluginNoError;
    // The error code is cleared first, so afterwards it describes only this slot's load.
    const bool ok = LoadSaved(track, slot, data);
    TMixerGuard lock(MixerLock());
    // On failure, data is left as it was.
    if (!ok) {
        RefreshKeep();
        return false;
    }
    p.LoadState(data.State);
    p.SetEnabled(data.Enabled);
    RefreshKeep();
    return true;
}

std::function<bool(TSong&, int, int, TPluginSlotData&)> TPluginHost::ProjectLoader() {
    // The loader captures this, so it must not be used after the host is destroyed.
    return [this](TSong&, int track, int slot, TPluginSlotData& data) { return LoadSlot(track, slot, data); };
}

void TPluginHost::RefreshKeep() {
    if (!Engine) return;
    TMixerGuard lock(MixerLock());
    for (int t = 0; t < kEffectTracks; ++t) {
        bool any = false;
        for (const TDSPPlugin& p : Slots[t])
            any = any || p.Enabled;
        Engine->TrackKeep[t] = any;
        if (any) Engine->TrackUsed[t] = true;
    }
}

bool TPluginHost::ProcessEffectTrack(int track, float* buffer, int32_t frames) {
    // Cases with nothing to do (no engine, a bad track or no frames) still report success.
    if (!Engine || track < 0 || track >= kEffectTracks || frames <= 0) return true;
    frames = std::min(frames, Engine->BlockSize());
    // Two planar pairs from the engine's arrays. An effect that can replace works inside the
    // current pair; any other writes into the other pair, which then becomes current.
    float* pairs[2][2] = {{Engine->Planar(0), Engine->Planar(1)}, {Engine->Planar(2), Engine->Planar(3)}};
    int held = 0;    // channels of the planar form held (0: the track buffer is current)
    int current = 0; // the pair that holds it
    for (TDSPPlugin& p : Slots[track]) {
        if (!p.Enabled || p.Empty()) continue;
        // An interleaved effect works on the track buffer itself, so any planar result is merged
        // back first.
        if (p.Interleaved()) {
            if (held > 0) Merge(buffer, pairs[current], held, frames);
            held = 0;
            p.ProcessInterleaved(buffer, frames);
            continue;
        }
        // Example: a stereo effect that replaces, then a mono one that does not. The first splits
        // the buffer into pair 0 and leaves held at 2. The second has 1 input, so pair 0 is merged
        // back and the mono mix is split into it; its output goes into the cleared pair 1. At the
        // end, pair 1's single array is merged into both channels.
        if (p.Inputs() != held) {
            if (held > 0) Merge(buffer, pairs[current], held, frames);
            Split(buffer, pairs[current], p.Inputs(), frames);
        }
        // held is the channel count now in the current pair; it decides the next Merge and whether
        // the next effect can take the arrays as they are.
        held = p.Outputs();
        if (p.CanReplace()) {
            p.ProcessPlanar(pairs[current], pairs[current], frames);
        } else {
            // The effect adds into the other pair, cleared first; that pair holds the result.
            const int next = 1 - current;
            std::fill_n(pairs[next][0], frames, 0.0f);
            std::fill_n(pairs[next][1], frames, 0.0f);
            p.ProcessPlanar(pairs[current], pairs[next], frames);
            current = next;
        }
    }
    if (held > 0) Merge(buffer, pairs[current], held, frames);
    return true;
}

int TPluginHost::ParamCount(int track, int slot) const {
    // For a slot out of range, the count and values read as 0 and SetParam does nothing.
    return Valid(track, slot) ? Slots[track][slot].ParamCount() : 0;
}

float TPluginHost::GetParam(int track, int slot, int n) const {
    return Valid(track, slot) ? Slots[track][slot].GetParam(n) : 0.0f;
}

void TPluginHost::SetParam(int track, int slot, int n, float value) {
    if (Valid(track, slot)) Slots[track][slot].SetParam(n, value);
}

void TPluginHost::StoreSlot(int track, int slot, TPluginSlotData& data) const {
    if (!Valid(track, slot) || Slots[track][slot].Empty()) return; // a missing plug-in keeps its data
    const TDSPPlugin& p = Slots[track][slot];
    TMixerGuard lock(MixerLock());
    data.Name = p.Name;
    // The class id is rewritten each time and left empty for a VST.
    data.ClassId.clear();
    if (p.IsLv2()) {
        const TClassId id = p.ClassId();
        data.ClassId.assign(id.begin(), id.end());
    }
    data.State = p.SaveState();
    data.Enabled = p.Enabled;
}

void TPluginHost::ResetEffectSlots(TEngine& e) {
    // Each transport hook updates every slot, then forwards to the hook that was in place before
    // Attach.
    for (auto& track : Slots)
        for (TDSPPlugin& p : track)
            p.Reset();
    Previous->ResetEffectSlots(e);
}

void TPluginHost::TempoChanged(TEngine& e, int32_t bpm, int32_t samplesPerStep) {
    for (auto& track : Slots)
        for (TDSPPlugin& p : track)
            p.SetTempo(bpm, samplesPerStep);
    Previous->TempoChanged(e, bpm, samplesPerStep);
}

void TPluginHost::BlockSizeChanged(TEngine& e, int32_t frames) {
    for (auto& track : Slots)
        for (TDSPPlugin& p : track)
            p.SetBlockSize(frames);
    Previous->BlockSizeChanged(e, frames);
}

} // namespace pulsaro
