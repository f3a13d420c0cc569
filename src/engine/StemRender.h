#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/OfflineRender.h"
#include "engine/WaveWriter.h"

namespace pulsaro {

class TMixer;
class TUserInterface;

enum class TStemSplit {
    Channel, // one stem per channel, taken before the effect tracks
    Track    // one stem per effect track after its effects, and the master track
};

struct TStemOptions {
    std::string Folder;  // where the stems and the mix go; must exist
    TStemSplit By = TStemSplit::Channel;
    TRenderTail Tail = TRenderTail::Cut;
    int32_t Interpolation = 2; // 0 "None", 1 "Linear", 2 "Hermite curve"
    bool HighQuality = false;  // blocks of 1 frame instead of 128
    TRenderedWAVWriter::TDepth Depth = TRenderedWAVWriter::Depth16Bit;
    std::string ProjectFileName; // for INAM when the song has no title
};

struct TStemResult {
    bool Ok = false;         // every file is written
    bool Cancelled = false;  // cancelled: nothing was written
    int64_t Frames = 0;      // frames in every file
    std::vector<std::string> Files; // the paths written, the mix first, then the stems in order
    int32_t SilentStems = 0; // stems left out because all their samples were zero
    std::string Error;       // why not, for the user
};

// "NN name.wav" for stem `number`: two digits (more when needed), a space and `name` made safe
// for a file name (no '/', no control characters, no leading dot, spaces trimmed, at most 200
// bytes); `fallback` when nothing is left.
std::string StemFileName(int32_t number, const std::string& name, const std::string& fallback);

// Renders the song of `mixer.Engine` once, offline, into the mix ("Mix.wav") and one stereo wave
// file per channel that can sound (numbered from 1) or per effect track ("01 FX 1.wav".."08 FX 8.wav")
// and the master track ("00 Master.wav"), all sample-aligned and of the same length.
// Channel stems are taken before the effect tracks (effect-track and master effects are in the
// mix only); track stems after their effects, and the master stem is what the master track adds
// itself, so that the track stems add up to the mix. Every stem goes through the main filter and
// volume as the mix does. A stem whose samples are all zero is not written.
// Threads and locks as RenderSong: the calling thread renders (not the GUI thread), the caller
// holds no lock; the live output pauses and MixerLock is held for the whole render; `ui` gets
// RenderProgress every 1024 frames; the render stops after the current block once `cancel` is
// set (it may be set from any thread or a signal handler). Every file is written under a
// temporary name in the folder and all are renamed together at the end: a cancel or any failure
// (a full disk) removes every temporary file and leaves files already there untouched.
// Allocates only before and after the render loop.
TStemResult RenderStems(TMixer& mixer, const TStemOptions& options, TUserInterface& ui,
                        const std::atomic<bool>* cancel = nullptr);

} // namespace pulsaro
