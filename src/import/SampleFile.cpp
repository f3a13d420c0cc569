/*
 * Loads sample files for the preview and for channel effects. LoadSampleFile picks a reader by
 * upper-case extension, and ChannelSourceReader wraps it so that Synthora presets are rendered
 * with a channel's own settings. PreviewSampleFile keeps one loaded sample in a TSourceCache and
 * plays it through the engine's voices under the mixer lock.
 */
#include "import/SampleFile.h"

#include <cctype>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Levels.h"
#include "engine/WaveFile.h"
#include "song/MixerLock.h"
#include "import/Instrument.h"
#include "import/Percoda.h"
#include "import/Synthora.h"
#include "platform/TempFolder.h"
#include "song/Channel.h"
#include "song/UserInterface.h"

namespace pulsaro {

namespace {

std::string UpperExtension(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

int LoadSampleFile(const std::string& fileName, TWAVSample& sample, int32_t synthoraTempo) {
    namespace fs = std::filesystem;
    const fs::path path(fileName);
    const std::string ext = UpperExtension(fileName);
    // The order matters: .XI and .SYN never reach the wave name, and a .FLAC, .OGG or .MP3 name
    // that is not a regular file falls through to LoadWAV like any other.
    if (ext == ".XI") return LoadXI(fileName, sample);
    if (ext == ".SYN") {
        // Note -1 with the riff on asks for the preset's own note, played as its riff at this
        // tempo.
        TSynthoraRequest request(-1, synthoraTempo, true, fileName, NullUserInterface());
        const int result = SynthoraImport(fileName, sample, request);
        // Only a missing library is reported as not available; every other Synthora failure counts
        // as a conversion failure.
        return result == SynthoraRendered ? LoadOk : result == SynthoraNoLibrary ? LoadNotAvailable : LoadCannotConvert;
    }
    std::error_code ec;
    if ((ext == ".FLAC" || ext == ".OGG" || ext == ".MP3") && fs::is_regular_file(path, ec))
        return LoadSoundFile(fileName, sample);
    std::string wave = WaveNameFor(fileName);
    if (ext == ".PX" && !fs::exists(wave, ec)) {
        // A script without its wave file is rendered into the temporary folder for the preview.
        const std::string temp = TemporaryFolder();
        if (temp.empty()) return LoadCannotOpen;
        wave = (fs::path(temp) / "temp.wav").string();
        // Every such preview shares one temp.wav; the previous one is removed first, so that a
        // render which writes nothing cannot leave an earlier script's sound to be loaded.
        fs::remove(wave, ec);
        const int result = PercodaRender(fileName, wave);
        if (result == PercodaNoLibrary) return LoadNotAvailable;
        // Results above 0 are the library's own failures; 0 goes on to read the rendered file.
        if (result > 0) return LoadCannotConvert;
    }
    return LoadWAV(wave, sample);
}

TSourceReader ChannelSourceReader() {
    return [](const std::string& file, const TChannel& channel, TWAVSample& sample) {
        if (UpperExtension(file) != ".SYN") return LoadSampleFile(file, sample);
        TSynthoraRequest request(channel.SynthoraNote, channel.RiffTempo, channel.UseRiff, file, NullUserInterface());
        // Unlike LoadSampleFile, a missing Synthora library gives LoadCannotConvert here, not
        // LoadNotAvailable.
        return SynthoraImport(file, sample, request) == SynthoraRendered ? int{LoadOk} : int{LoadCannotConvert};
    };
}

int PreviewSampleFile(TEngine& engine, TSourceCache& preview, const std::string& fileName, int32_t synthoraTempo) {
    // The held sound is marked as read with the preset's own note and riff, so that a channel
    // reprocessing the same file with its own settings reads it again.
    const bool held = !preview.FileName.empty() && preview.FileName == fileName &&
                      preview.RiffTempo == synthoraTempo && preview.SynthoraNote == -1 && preview.UseRiff;
    if (!held) {
        // Voices still playing the old sound are stopped before its data is replaced.
        engine.Voices.RemoveSampleVoices(preview.Sample);
        // The name is cleared before loading, so after a failed load the cache matches no file and
        // the next preview reads again.
        preview.FileName.clear();
        const int result = LoadSampleFile(fileName, preview.Sample, synthoraTempo);
        if (result != LoadOk) return result;
        preview.FileName = fileName;
        preview.RiffTempo = synthoraTempo;
        preview.SynthoraNote = -1;
        preview.UseRiff = true;
    }
    // Even with no output open, the file is loaded and held, so the next preview reuses it.
    if (engine.Voices.OutputOpen && preview.Sample.Length > 0) {
        // Centred, the longest release, the editors' own cut tag, level 0.78125.
        TMixerGuard lock(MixerLock());
        engine.Voices.PreviewSample(&preview.Sample, engine.Clock.BlockStart, 64, 255, preview.Sample.PlayLength, -1,
                                    -1, 0.78125f * kSampleScale);
    }
    return LoadOk;
}

} // namespace pulsaro
