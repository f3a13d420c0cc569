// A small VST-1 layout effect for the host's tests, built in several variants (see
// CMakeLists.txt): output channel k = input channel min(k, inputs - 1) x 2 x Gain.
//   parameter 0 "Gain" (0..1, text: the factor, unit "x"); parameter 1 "Follow": setting it above 0
//   makes the effect move Gain itself through the host callback, as an editor would (at 1 also
//   from every replacing process call).
//   programs "Unity" (Gain 0.5), "Half" (0.25), "Double" (1.0).
// With TEST_MESS_FP every call leaves rounding upwards and division by zero trapping behind.
// TEST_PARAMS=n adds parameters "P3".."Pn" (value k / 16 for parameter k, unit "dB").
// TEST_EDITOR: an editor (flag bit 0) that opens an Xlib child window of the given parent, is
// 200 x 120, counts its idle calls and, when TestEditorTurn asked for it, moves Gain at its next
// idle call through the host callback, as a knob turned in the editor would.
// Broken variants: TEST_CRASH_IN_ENTRY and TEST_CRASH_ON_OPEN write through a null pointer in the
// entry function or on the open opcode; TEST_HANG_ON_OPEN never returns from open.
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "plugins/VstLayout.h"

#ifndef TEST_INPUTS
#define TEST_INPUTS 2
#endif
#ifndef TEST_OUTPUTS
#define TEST_OUTPUTS 2
#endif
#ifndef TEST_FLAGS
#define TEST_FLAGS pulsaro::vst::FlagCanReplace
#endif
#ifndef TEST_PARAMS
#define TEST_PARAMS 2
#endif
#ifdef TEST_EDITOR
#include <X11/Xlib.h>
#endif
#ifndef TEST_VERSION
#define TEST_VERSION 1
#endif

using namespace pulsaro::vst;

namespace {

struct TEffect {
    TEffectRecord Record;
    THostCallback Host;
    float Params[TEST_PARAMS] = {0.5f, 0.0f};
    int32_t Program = 0;
    intptr_t HostVersion = 0, HostId = 0;
    int32_t Resumed = 0;
    std::string Log; // the opcodes received, with the values that matter
    // The editor: its parent window, idle calls and a Gain move waiting for the next idle call.
    uintptr_t EditorParent = 0;
    int32_t IdleCalls = 0;
    float PendingTurn = -1.0f;
    int16_t Rect[4] = {0, 0, 120, 200}; // top, left, bottom, right
#ifdef TEST_EDITOR
    Display* EditorDisplay = nullptr;
    ::Window EditorWindow = 0;
#endif
};

void InitParams(float* params) {
    for (int k = 2; k < TEST_PARAMS; ++k)
        params[k] = static_cast<float>(k) / 16.0f;
}

void OpenEditor(TEffect* e, void* parent) {
    e->EditorParent = reinterpret_cast<uintptr_t>(parent);
#ifdef TEST_EDITOR
    if (!parent || e->EditorDisplay) return;
    e->EditorDisplay = XOpenDisplay(nullptr);
    if (!e->EditorDisplay) return;
    e->EditorWindow = XCreateSimpleWindow(e->EditorDisplay, e->EditorParent, 0, 0, 200, 120, 0, 0, 0x305080);
    XMapWindow(e->EditorDisplay, e->EditorWindow);
    XFlush(e->EditorDisplay);
#endif
}

void CloseEditor(TEffect* e) {
#ifdef TEST_EDITOR
    if (!e->EditorDisplay) return;
    XDestroyWindow(e->EditorDisplay, e->EditorWindow);
    XCloseDisplay(e->EditorDisplay);
    e->EditorDisplay = nullptr;
    e->EditorWindow = 0;
#endif
    (void)e;
}

const char* const kPrograms[] = {"Unity", "Half", "Double"};
const float kProgramGain[] = {0.5f, 0.25f, 1.0f};

[[maybe_unused]] void Crash() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

void Mess() {
#ifdef TEST_MESS_FP
    std::fesetround(FE_UPWARD);
    feenableexcept(FE_DIVBYZERO);
#endif
}

TEffect* Self(TEffectRecord* r) {
    return reinterpret_cast<TEffect*>(r);
}

void Copy(void* ptr, const char* text) {
    const size_t n = strnlen(text, kNameBytes - 1);
    std::memcpy(ptr, text, n);
    static_cast<char*>(ptr)[n] = 0;
}

intptr_t Dispatch(TEffectRecord* r, int32_t opcode, int32_t index, intptr_t value, void* ptr, float option) {
    TEffect* e = Self(r);
    intptr_t result = 0;
    if (opcode != OpGetParamName && opcode != OpGetParamText && opcode != OpGetParamUnit &&
        opcode != OpClose && opcode != OpEditorIdle) {
        if (!e->Log.empty()) e->Log += ' ';
        e->Log += std::to_string(opcode);
        if (opcode == OpSetSampleRate || opcode == OpBlockSizeAndRate || opcode == OpSetTempo ||
            opcode == OpSetBlockSize || opcode == OpSuspendResume)
            e->Log += ":" + std::to_string(value);
        if (opcode == OpSetSampleRate || opcode == OpBlockSizeAndRate || opcode == OpSetTempo)
            e->Log += ":" + std::to_string(static_cast<int>(option));
        if (opcode == OpEditorOpen) e->Log += ptr ? ":window" : ":null";
    }
    switch (opcode) {
    case OpOpen:
#ifdef TEST_CRASH_ON_OPEN
        Crash();
#endif
#ifdef TEST_HANG_ON_OPEN
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
#endif
        e->HostVersion = e->Host(r, HostVersion, 0, 0, nullptr, 0.0f);
        e->HostId = e->Host(r, HostCurrentId, 0, 0, nullptr, 0.0f);
        break;
    case OpClose:
        CloseEditor(e);
        delete e;
        return 0;
    case OpEditorOpen:
        OpenEditor(e, ptr);
        result = 1;
        break;
    case OpEditorRect:
        if (ptr) *static_cast<int16_t**>(ptr) = e->Rect;
        result = 1;
        break;
    case OpEditorClose:
        CloseEditor(e);
        break;
    case OpEditorIdle:
        ++e->IdleCalls;
        if (e->PendingTurn >= 0.0f) {
            e->Params[0] = e->PendingTurn;
            e->PendingTurn = -1.0f;
            e->Host(r, HostAutomate, 0, 0, nullptr, e->Params[0]);
        }
        break;
    case OpSetProgram:
        if (value >= 0 && value < 3) {
            e->Program = static_cast<int32_t>(value);
            e->Params[0] = kProgramGain[value];
        }
        break;
    case OpGetProgramName:
        Copy(ptr, kPrograms[e->Program]);
        break;
    case OpGetParamName:
        if (index >= 2)
            Copy(ptr, ("P" + std::to_string(index + 1)).c_str());
        else
            Copy(ptr, index == 0 ? "Gain" : "Follow");
        break;
    case OpGetParamUnit:
        Copy(ptr, index == 0 ? "x" : index >= 2 ? "dB" : "");
        break;
    case OpGetParamText: {
        char text[32];
        if (index == 0)
            std::snprintf(text, sizeof text, "%.2f", 2.0 * e->Params[0]);
        else if (index >= 2 && index < TEST_PARAMS)
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(e->Params[index]));
        else
            std::snprintf(text, sizeof text, "h%d %c%c%c%c", static_cast<int>(e->HostVersion),
                          static_cast<char>(e->HostId >> 24), static_cast<char>(e->HostId >> 16),
                          static_cast<char>(e->HostId >> 8), static_cast<char>(e->HostId));
        Copy(ptr, text);
        break;
    }
    case OpSuspendResume:
        e->Resumed = static_cast<int32_t>(value);
        break;
    case OpGetVersion:
        result = TEST_VERSION;
        break;
    default:
        break;
    }
    Mess();
    return result;
}

float Gain(TEffect* e) {
    return 2.0f * e->Params[0];
}

void Accumulate(TEffectRecord* r, float** in, float** out, int32_t frames) {
    const float g = Gain(Self(r));
    for (int k = 0; k < TEST_OUTPUTS; ++k) {
        const float* src = in[k < TEST_INPUTS ? k : TEST_INPUTS - 1];
        for (int32_t i = 0; i < frames; ++i)
            out[k][i] += src[i] * g;
    }
    Mess();
}

void Replace(TEffectRecord* r, float** in, float** out, int32_t frames) {
    const float g = Gain(Self(r));
    // Follow at 1 makes the effect report Gain from its process call too.
    if (Self(r)->Params[1] == 1.0f) Self(r)->Host(r, HostAutomate, 0, 0, nullptr, Self(r)->Params[0]);
    // Outputs from the last down: with one input shared by two outputs in place, output 0 is the
    // input and must be read before it is overwritten.
    for (int k = TEST_OUTPUTS - 1; k >= 0; --k) {
        const float* src = in[k < TEST_INPUTS ? k : TEST_INPUTS - 1];
        for (int32_t i = 0; i < frames; ++i)
            out[k][i] = src[i] * g;
    }
    Mess();
}

void Interleaved(TEffectRecord* r, float* in, float* out, int32_t frames) {
    const float g = Gain(Self(r));
    for (int32_t i = 0; i < 2 * frames; ++i)
        out[i] = in[i] * g;
    Mess();
}

void SetParameter(TEffectRecord* r, int32_t index, float value) {
    TEffect* e = Self(r);
    if (index < 0 || index >= TEST_PARAMS) return;
    e->Params[index] = value;
    if (index == 1 && value != 0.0f) {
        e->Params[0] = value;
        e->Host(r, HostAutomate, 0, 0, nullptr, value);
    }
    Mess();
}

float GetParameter(TEffectRecord* r, int32_t index) {
    Mess();
    return index >= 0 && index < TEST_PARAMS ? Self(r)->Params[index] : 0.0f;
}

} // namespace

// The opcodes the effect received so far, for the tests.
extern "C" __attribute__((visibility("default"))) const char* TestOpcodeLog(TEffectRecord* r) {
    return Self(r)->Log.c_str();
}

// The editor's parent window (0 before opcode 14 or when it came without one) and idle calls.
extern "C" __attribute__((visibility("default"))) uintptr_t TestEditorParent(TEffectRecord* r) {
    return Self(r)->EditorParent;
}
extern "C" __attribute__((visibility("default"))) int32_t TestEditorIdleCalls(TEffectRecord* r) {
    return Self(r)->IdleCalls;
}
// The editor moves Gain to `value` at its next idle call.
extern "C" __attribute__((visibility("default"))) void TestEditorTurn(TEffectRecord* r, float value) {
    Self(r)->PendingTurn = value;
}

extern "C" __attribute__((visibility("default"))) TEffectRecord* VSTPluginMain(THostCallback host) {
#ifdef TEST_NO_RECORD
    constexpr bool noRecord = true;
#else
    constexpr bool noRecord = false;
#endif
    if (noRecord || host(nullptr, HostVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
#ifdef TEST_CRASH_IN_ENTRY
    Crash();
#endif
    auto* e = new TEffect{};
    e->Host = host;
    InitParams(e->Params);
    TEffectRecord& r = e->Record;
    r.Magic = kMagic;
    r.Dispatcher = Dispatch;
    r.Process = Accumulate;
    r.SetParameter = SetParameter;
    r.GetParameter = GetParameter;
    r.ProgramCount = 3;
    r.ParamCount = TEST_PARAMS;
    r.InputCount = TEST_INPUTS;
    r.OutputCount = TEST_OUTPUTS;
    r.Flags = TEST_FLAGS;
#ifdef TEST_EDITOR
    r.Flags |= FlagHasEditor;
#endif
    if (TEST_FLAGS & FlagCanReplace) r.ProcessReplacing = Replace;
    if (TEST_FLAGS & FlagInterleaved) r.ProcessInterleaved = Interleaved;
    Mess();
    return &r;
}
