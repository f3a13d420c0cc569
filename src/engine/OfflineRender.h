#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/WaveWriter.h"

namespace pulsaro {

class TMixer;
class TSong;
class TUserInterface;

enum class TRenderTail { Cut, Leave, Wrap };

// Every option of the "WAV rendering" window, read when a render starts.
struct TRenderOptions {
    std::string OutputName;     // the chosen name; the wave file gets ".wav"
    bool Wave = true;           // "WAV"
    bool Mp3 = false;           // "MP3": the MP3 file gets ".mp3"
    TRenderTail Tail = TRenderTail::Cut;
    bool Mono = false;          // "Render to MONO"
    bool SaveNfo = false;       // "Save NFO file"
    bool Acid = true;           // "Save ACIDized"
    int32_t BitrateIndex = 8;   // "Bitrate: " slider 0..13 (MP3)
    int32_t Interpolation = 2;  // 0 "None", 1 "Linear", 2 "Hermite curve"
    bool HighQuality = false;   // blocks of 1 frame instead of 128
    TRenderedWAVWriter::TDepth Depth = TRenderedWAVWriter::Depth16Bit;
    std::string ProjectFileName; // for INAM when the song has no title
    // A cancelled render leaves the files as they were before it (the command line interrupted),
    // instead of writing what was rendered so far (the window's cancel button).
    bool CancelDiscards = false;
};

// The MP3 bitrates (kbit/s) indexed by the bitrate slider.
extern const int32_t RenderBitrates[14];

// Figures the rendering window shows. Song thread (GUI).
struct TRenderInfo {
    int32_t Bars = 1;          // RenderBars
    int32_t TotalMs = 0;       // NotesPerPattern x bars x 15000 / Tempo
    int64_t TotalFrames = 0;   // gauge maximum
    int64_t DiskKb = 0;        // "Disk space: " n "Kb"
};
TRenderInfo RenderInfo(const TSong& song, const TRenderOptions& options);

// The bars a render covers: the playlist up to its song end, or the current pattern once.
int32_t RenderBarCount(const TSong& song);

// The frame after the last one `v` will sound, with the release fade still to come, when it
// started before `end`; else `end` (the "leave" tail). The voice's first frame is
// StartTime - SegmentOffset.
int64_t VoiceEnd(const struct TMixChan& v, int64_t end);

// The engine taken from live playing into an offline render and back, shared by the renders.
// BeginOfflineRender pauses the live output (MixerLock is held from then on), renders blocks of
// `blockSize` frames with `interpolation`, and puts the song at the start of `bars` bars: one
// pattern in, so that a wrapped tail can first play the last bar before it. EndOfflineRender
// brings back the live block size, interpolation and voices and resumes the output.
struct TOfflineRun {
    int32_t Start = 0;  // the first frame rendered
    int64_t End = 0;    // the frame after the last bar
    int32_t LiveBlockSize = 0, LiveInterpolation = 0;
};
TOfflineRun BeginOfflineRender(TMixer& mixer, int32_t blockSize, int32_t interpolation, int32_t bars, TRenderTail tail);
void EndOfflineRender(TMixer& mixer, const TOfflineRun& run);

// Writes the ".nfo" text next to `outputName`. True when written.
bool WriteRenderNfo(const std::string& outputName, const TSong& song, int32_t bars);

struct TRenderResult {
    bool Ok = false;          // the files were written (possibly shortened by a cancel)
    bool Cancelled = false;   // with CancelDiscards: nothing was written
    int64_t Frames = 0;       // frames written
    double Peak = 0.0;        // the largest |sample| in the wave file, full scale 1.0 (0: silent)
    std::string WaveFile;     // the names written
    std::string Mp3File;
    std::string Error;        // why not, for the user
};

// Renders the song of `mixer.Engine` offline into the wave and/or MP3 file of `options`, block by block on the
// calling thread (the render thread). Pauses the live output and holds MixerLock for the whole
// render, reports progress to `ui` every 1024 frames, stops after the current block once `cancel`
// is set (the files are then finished with what was rendered, or dropped with CancelDiscards),
// and restores the engine afterwards. The files are written under temporary names beside their
// targets and renamed together at the end: after any failure both old files are as they were and
// no temporary file is left. `cancel` may be set from a signal handler. The caller holds no lock.
// Allocates only before and after the render loop.
TRenderResult RenderSong(TMixer& mixer, const TRenderOptions& options, TUserInterface& ui,
                               const std::atomic<bool>* cancel = nullptr);

} // namespace pulsaro
