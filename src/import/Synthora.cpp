/*
 * Renders a Synthora preset into a sample through libsywave.so. The library is bound lazily once
 * per process through a function-local static, and each import creates a library handle, loads the
 * preset, generates audio and deletes the handle. TSynthoraRequest carries the library's info
 * record and the progress caption, and the library's progress callback receives the request back
 * as its data pointer. LoadSynthoraChannel wraps the import with a channel's note, tempo and riff
 * settings, then writes the riff outcome back to the channel.
 */
#include "import/Synthora.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/FloatState.h"
#include "platform/OutsideLibrary.h"
#include "song/Channel.h"
#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {

struct TSywaveBinding {
    TOutsideLibrary Library{"libsywave.so"};
    decltype(&createPreset) Create = nullptr;
    decltype(&deletePreset) Delete = nullptr;
    decltype(&loadPreset) Load = nullptr;
    decltype(&genPreset) Generate = nullptr;

    // A failed Open or a missing symbol leaves every pointer null, so the next call tries the
    // whole binding again.
    bool Bind() {
        if (Create) return true;
        if (!Library.Open()) return false;
        auto create = reinterpret_cast<decltype(&createPreset)>(Library.Symbol("createPreset"));
        auto del = reinterpret_cast<decltype(&deletePreset)>(Library.Symbol("deletePreset"));
        auto load = reinterpret_cast<decltype(&loadPreset)>(Library.Symbol("loadPreset"));
        auto gen = reinterpret_cast<decltype(&genPreset)>(Library.Symbol("genPreset"));
        if (!create || !del || !load || !gen) return false;
        // Create is assigned last because it is the "already bound" test at the top, so it is set
        // only once the other three are valid.
        Delete = del, Load = load, Generate = gen, Create = create;
        return true;
    }
};

TSywaveBinding& Sywave() {
    static TSywaveBinding binding;
    return binding;
}

std::string LowerFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

constexpr const char* kRenderingPrefix = "Rendering: ";

// Called by the library after every block: one more dot per seventh of the render.
void RenderProgress(void* data, int32_t done, int32_t total) {
    // Data is the TSynthoraRequest passed as ProgressData by SynthoraImport.
    auto& request = *static_cast<TSynthoraRequest*>(data);
    if (total <= 0) return;
    // The product is taken in 64 bits so done * 7 cannot overflow; for example done 3000 of total
    // 7000 gives k = 3.
    const int32_t k = static_cast<int32_t>(static_cast<int64_t>(done) * 7 / total);
    // Counter starts at -1, so the first call (k = 0) shows the hint; after that only a new,
    // larger seventh updates it.
    if (k <= request.Info.Counter) return;
    // The caption (for the library) stays English; the hint is shown in the program's language.
    request.UI.ShowHint(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Rendering: %1"),
                                     {request.Caption.substr(std::char_traits<char>::length(kRenderingPrefix))}));
    // The hint is shown before the dot is added, so the first hint has no dots and each later one
    // is one dot longer.
    request.Caption += '.';
    request.Info.Counter = k;
}

} // namespace

// The caption uses the lower-case file name without folders, for example "/a/Bass.SYN" becomes
// "Rendering: bass.syn".
TSynthoraRequest::TSynthoraRequest(int32_t note, int32_t tempo, bool useRiff, const std::string& fileName,
                                   TUserInterface& ui)
    : Caption(kRenderingPrefix + LowerFileName(fileName)), UI(ui) {
    Info.Size = 40;
    Info.Note = note;
    Info.Tempo = tempo;
    Info.Bars = useRiff ? 1 : 0;
}

int SynthoraImport(const std::string& fileName, TWAVSample& target, TSynthoraRequest& request) {
    TSywaveBinding& lib = Sywave();
    if (!lib.Bind()) return SynthoraNoLibrary;
    // The guard lives until the function returns, so it covers Create, Load, Generate and Delete.
    TFloatStateGuard floatState;
    SynthoraHandle handle = lib.Create();
    if (!handle) return SynthoraCannotLoad;
    int result = SynthoraRendered;
    // Only the low byte of Load's result is tested; zero there means the preset did not load.
    if ((lib.Load(handle, fileName.c_str()) & 0xFF) == 0) {
        result = SynthoraCannotLoad;
    } else {
        // The record's size, callback and caption pointer are set again before every render, so a
        // reused request always points at its current Caption buffer.
        request.Info.Size = 40;
        request.Info.Progress = &RenderProgress;
        request.Info.ProgressData = &request;
        request.Info.Caption = request.Caption.c_str();
        request.Info.Counter = -1;
        target.Clear();
        if (lib.Generate(handle, &request.Info) == 0) {
            result = SynthoraCannotRender;
        } else {
            // SampleCount counts 16-bit values over both channels, so one frame is two values or 4
            // bytes; 88200 values make 44100 frames.
            const int32_t frames = std::max(0, request.Info.SampleCount / 2);
            target.SourceName = fileName;
            if (frames > 0 && request.Info.Data) {
                target.Allocate(frames);
                std::memcpy(target.Data->data(), request.Info.Data, static_cast<size_t>(frames) * 4);
            }
            // Length is set even when no data came back, so an empty render leaves a zero-length
            // sample.
            target.Length = frames;
        }
    }
    lib.Delete(handle);
    // Both pointers would otherwise refer to memory that is no longer valid after Delete or after
    // Caption changes.
    request.Info.Data = nullptr;  // owned by the loader just released
    request.Info.Caption = nullptr;
    return result;
}

bool LoadSynthoraChannel(TChannel& channel, int32_t songTempo, const std::string& fileName, TWAVSample& target,
                         TUserInterface& ui) {
    // -1 stands for "no riff tempo yet"; for example a song tempo of 300 gives 240.
    if (channel.RiffTempo == -1) channel.RiffTempo = std::clamp(songTempo, 60, 240);
    TSynthoraRequest request(channel.SynthoraNote, channel.RiffTempo, channel.UseRiff, fileName, ui);
    if (SynthoraImport(fileName, target, request) != SynthoraRendered) return false;
    const bool hasRiff = (request.Info.Flags & SynthoraFlagSequencer) != 0;
    if (!hasRiff) channel.UseRiff = false;
    // With UseRiff the library's bar count is kept; otherwise RiffBars is 1 when the preset has a
    // riff and 0 when it has none.
    channel.RiffBars = channel.UseRiff ? request.Info.Bars : (hasRiff ? 1 : 0);
    return true;
}

} // namespace pulsaro
