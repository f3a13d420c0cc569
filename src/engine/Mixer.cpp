#include "engine/Mixer.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif
#include <pthread.h>
#include <sched.h>

#include "platform/AudioDevice.h"
#include "song/MixerLock.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {
TEffectTracks NoEffects;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds since the first call (program start-up in practice).
int64_t SystemMs() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// std::lrint of a float in the default rounding mode, without the library call: the same
// 64-bit conversion instruction, so the same result for every input (NaN and overflow included).
inline long RoundToLong(float v) {
#if defined(__x86_64__)
    return _mm_cvtss_si64(_mm_set_ss(v));
#else
    return std::lrint(v);
#endif
}

// Raises the track's stored peaks by the largest positive sample of each channel.
void RaisePeaks(TMixer::TTrackPeaks& peaks, const float* buf, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        peaks.Left = std::max(peaks.Left, buf[2 * i]);
        peaks.Right = std::max(peaks.Right, buf[2 * i + 1]);
    }
}
} // namespace

TMixer::TMixer(TEngine& engine, TUserInterface& ui)
    : Engine(engine), UI(ui), Effects(&NoEffects), Device(std::make_unique<TAudioDevice>()) {
    for (auto& r : NoticeReady)
        r.store(true);
    SystemMs();
    TMixerGuard lock(MixerLock());
    PreviousStage = Engine.TrackStage;
    Engine.TrackStage = this;
    ScopeChunkFrames = Engine.BlockSize();
}

TMixer::~TMixer() {
    CloseAudio();
    TMixerGuard lock(MixerLock());
    if (Engine.TrackStage == this) Engine.TrackStage = PreviousStage;
}

void TMixer::FinishSubBlock(TEngine& engine, int32_t offset, int32_t frames) {
    // Plug-ins may leave exceptions unmasked or another rounding mode behind.
    std::fesetenv(FE_DFL_ENV);
    float* mix = engine.TrackBuffer(0) + 2 * offset;
    TStemTaps* stems = Stems;
    if (stems) {
        // The voices of a channel with a stem played into it: now into their tracks.
        for (int32_t c = 0; c < stems->ChannelCount; ++c) {
            const float* src = stems->Channels[c];
            if (!src) continue;
            src += 2 * offset;
            float* dst = engine.TrackBuffer(stems->ChannelTracks[c]) + 2 * offset;
            for (int32_t i = 0; i < 2 * frames; ++i)
                dst[i] += src[i];
        }
    }
    for (int track = 1; track <= kTrackBuffers; ++track) {
        if (!engine.TrackUsed[track]) continue;
        float* buf = engine.TrackBuffer(track - 1) + 2 * offset;
        if (!Effects->ProcessEffectTrack(track, buf, frames)) continue;
        if (MetersShown) RaisePeaks(Peaks[track], buf, frames);
        if (stems && stems->Tracks[track]) std::copy_n(buf, 2 * frames, stems->Tracks[track] + 2 * offset);
        if (track >= 2) {
            for (int32_t i = 0; i < 2 * frames; ++i) {
                mix[i] += buf[i];
                buf[i] = 0.0f;
            }
        }
        engine.TrackUsed[track] = engine.TrackKeep[track];
    }
    // The master stem: the bus less what the tracks brought into it, once its effects ran.
    float* masterStem = stems && stems->Tracks[0] ? stems->Tracks[0] + 2 * offset : nullptr;
    if (masterStem)
        for (int32_t i = 0; i < 2 * frames; ++i)
            masterStem[i] = -mix[i];
    engine.ProcessKestrelDelay(offset, frames);
    const bool masterOk = Effects->ProcessEffectTrack(0, mix, frames);
    if (masterOk && MetersShown) RaisePeaks(Peaks[0], mix, frames);
    if (masterStem) {
        if (masterOk)
            for (int32_t i = 0; i < 2 * frames; ++i)
                masterStem[i] += mix[i];
        else
            std::fill_n(masterStem, 2 * frames, 0.0f);
    }

    // Main filter: 1.0 / 0 is fully open without resonance.
    if (engine.Song.MainCutoff != CoeffCutoff || engine.Song.MainResonance != CoeffResonance) {
        CoeffCutoff = engine.Song.MainCutoff;
        CoeffResonance = engine.Song.MainResonance;
        CutTarget = (std::pow(601.0, CoeffCutoff / 1024.0) - 1.0) / 600.0;
        ResonanceCoeff = 1.0 - (std::pow(601.0, (1024 - CoeffResonance) / 1024.0) - 1.0) / 600.0;
    }
    const double target = CutTarget, resonance = ResonanceCoeff;
    const TRamp ramp = GainRamp(FilterCut, static_cast<float>(target), frames);
    const bool filtering = resonance != 0.0 || target != 1.0 || ramp.Increment != 0.0f;
    if (filtering)
        MainFilter(mix, frames, FilterCut, ramp.Increment, resonance, FilterState);
    else
        FilterState = {};
    if (stems && stems->FilterStates) {
        int32_t k = 0;
        auto filterStem = [&](float* buf) {
            if (!buf) return;
            if (filtering)
                MainFilter(buf + 2 * offset, frames, FilterCut, ramp.Increment, resonance, stems->FilterStates[k]);
            else
                stems->FilterStates[k] = {};
        };
        for (; k < stems->ChannelCount; ++k)
            filterStem(stems->Channels[k]);
        for (int track = 0; track < kEffectTracks; ++track, ++k)
            filterStem(stems->Tracks[track]);
    }
    FilterCut = ramp.Remember;
}

void TMixer::MainFilter(float* buf, int32_t frames, double cut, float increment, double resonance,
                        std::array<double, 4>& s) {
    // s: v left, y left, v right, y right
    for (int32_t i = 0; i < frames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            double& v = s[2 * ch];
            double& y = s[2 * ch + 1];
            v = v + cut * (buf[2 * i + ch] - y);
            y = y + v;
            buf[2 * i + ch] = static_cast<float>(y);
            v = v * resonance;
        }
        cut += increment;
    }
    for (double& x : s)
        x = ZeroTiny(x);
}

void TMixer::WriteOutput(float* source, int16_t* destination, int32_t frames) {
    const float s0 = OutputScale;
    const TRamp ramp = GainRamp(s0, Engine.Levels.Volume(Engine.Song.MainVolume) * 32768.0f, frames);
    OutputScale = ramp.Remember;
    const bool surround = Settings.SurroundEffect;
    int32_t i = 0;
#if defined(__x86_64__)
    if (ramp.Increment == 0.0f) {
        // A steady level (every block but those after a level change): four frames at a time.
        // Clamping before rounding gives what rounding then clamping gives, except for products
        // of 2^63 and above, which the 64-bit rounding turns into its invalid value, clamped to
        // -32768; those are set apart. The surround side is scaled by -s: -(x*s) = x*(-s).
        const __m128 scale = _mm_setr_ps(surround ? -s0 : s0, s0, surround ? -s0 : s0, s0);
        const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
        const __m128 invalid = _mm_set1_ps(9223372036854775808.0f);
        const __m128i invalidOut = _mm_set1_epi32(-32768);
        for (; i + 4 <= frames; i += 4) {
            const __m128 a = _mm_mul_ps(_mm_loadu_ps(source + 2 * i), scale);
            const __m128 b = _mm_mul_ps(_mm_loadu_ps(source + 2 * i + 4), scale);
            // max(x, lo) returns lo for NaN, which rounds to the same -32768 as lrint's invalid value.
            __m128i ia = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(a, lo), hi));
            __m128i ib = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(b, lo), hi));
            const __m128i ma = _mm_castps_si128(_mm_cmpge_ps(a, invalid));
            const __m128i mb = _mm_castps_si128(_mm_cmpge_ps(b, invalid));
            ia = _mm_or_si128(_mm_andnot_si128(ma, ia), _mm_and_si128(ma, invalidOut));
            ib = _mm_or_si128(_mm_andnot_si128(mb, ib), _mm_and_si128(mb, invalidOut));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * i), _mm_packs_epi32(ia, ib));
            _mm_storeu_ps(source + 2 * i, _mm_setzero_ps());
            _mm_storeu_ps(source + 2 * i + 4, _mm_setzero_ps());
        }
    }
#endif
    float s = s0; // frames left by the steady path above have no ramp
    for (; i < frames; ++i) {
        long l = RoundToLong(source[2 * i] * s);
        const long r = RoundToLong(source[2 * i + 1] * s);
        if (surround) l = -l;
        destination[2 * i] = static_cast<int16_t>(std::clamp(l, -32768L, 32767L));
        destination[2 * i + 1] = static_cast<int16_t>(std::clamp(r, -32768L, 32767L));
        source[2 * i] = 0.0f;
        source[2 * i + 1] = 0.0f;
        s += ramp.Increment;
    }
}

void TMixer::ResetOutputStage() {
    FilterCut = 1.0f;
    FilterState = {};
    OutputScale = 32768.0f;
}

void TMixer::SetBlockSize(int32_t frames, bool realTime) {
    // The clock thread reads the ring's geometry without a lock: it waits out the change.
    Engine.Transport->SuspendMidiClock(Engine);
    PauseOutput();
    // A device callback takes a whole period at once; with a shorter block it would run through
    // halves the mixer had no chance to fill.
    if (realTime && frames == kAutoBlock) frames = AutoBlockFrames();
    if (realTime) frames = std::max({frames, kMinRealTimeBlock, Device->PeriodFrames()});
    Engine.SetBlockSize(frames);
    const int32_t n = Engine.BlockSize();
    ScopeChunkFrames = (n / 1280 < 2 || Settings.UsePolling) ? n : n / (n / 1280);
    ScopeCopy.assign(2 * static_cast<size_t>(n), 0);
    if (realTime && Device->IsOpen()) Device->CreateRing(2 * n);
    ResumeOutput();
    Engine.Transport->ResumeMidiClock(Engine);
}

int32_t TMixer::AutoBlockFrames() const {
    if (Device->IsOpen() && Device->Name().rfind("JACK: ", 0) == 0) return std::max(Device->PeriodFrames(), kMinRealTimeBlock);
    return std::max(Device->PeriodFrames(), kAutoOtherBlock);
}

bool TMixer::FollowDevicePeriod() {
    if (!IsOpen()) return false;
    const int32_t block = Engine.BlockSize();
    const int32_t period = Device->PeriodFrames();
    const bool follow = Settings.BlockLength == kAutoBlock ? AutoBlockFrames() != block : block < period;
    if (!follow) return false;
    SetBlockSize(Settings.BlockLength, true);
    return true;
}

int32_t TMixer::InputTime(uint32_t serverFrame) const {
    const int32_t next = Engine.Clock.BlockStart;
    uint32_t cycle = 0;
    int32_t cursor = 0;
    if (!Device->CycleClock(cycle, cursor)) return next;
    // The frame heard at the latest cycle's start, from the cursor then and the block written
    // last; an event sounds the output's latency after its own frame.
    const uint64_t published = Audible.load(std::memory_order_acquire);
    const int32_t n = static_cast<int32_t>((published >> 32) & 0x7FFFFFFFu);
    if (n == 0) return next;
    const int32_t heard = AudibleFrom(cursor, 8 * n, static_cast<int32_t>(published >> 63), static_cast<int32_t>(published));
    const int64_t at = int64_t{heard} + static_cast<int32_t>(serverFrame - cycle) + 2 * int64_t{n};
    // Too late for its place (its cycle's block is rendered already): as soon as it can; a
    // frame from far off (a stale clock) never holds a note back by more than the latency.
    return static_cast<int32_t>(std::clamp<int64_t>(at, next, int64_t{next} + 2 * int64_t{n}));
}

int32_t TMixer::OutputLatencyFrames() const { return IsOpen() ? 2 * Engine.BlockSize() : 0; }

void TMixer::PauseOutput() {
    MixerLock().lock();
    if (Device->IsOpen() && PauseDepth == 0) Device->Stop();
    ++PauseDepth;
}

void TMixer::ResumeOutput() {
    --PauseDepth;
    if (Device->IsOpen() && PauseDepth == 0) {
        Device->Clear();
        Device->Start();
        // The device starts in half 1, so half 0 holds what plays last: the "written" half.
        NextHalf = 0;
        PublishAudible();
    }
    MixerLock().unlock();
}

bool TMixer::IsOpen() const { return Device->IsOpen(); }

std::string TMixer::DeviceName() const { return IsOpen() ? Device->Name() : std::string("(none)"); }

std::string TMixer::OpenAudio() {
    if (!Settings.WaveOutput) return QT_TRANSLATE_NOOP("Pulsaro", "Error|Wave output is off.");
    if (IsOpen()) return "";
    // The clock thread follows the output's position: it waits until the output runs.
    Engine.Transport->SuspendMidiClock(Engine);
    std::string error;
    if (Settings.Device != "(none)") {
        error = Device->Open(Settings.Device);
        if (!error.empty() && !Settings.Device.empty()) {
            const std::string fallback = Device->Open("");
            if (fallback.empty()) error.clear();
        }
    } else {
        error = QT_TRANSLATE_NOOP("Pulsaro", "Error|No wave output device is chosen.");
    }
    SetBlockSize(Settings.BlockLength, true);
    if (IsOpen()) {
        StartMixThread();
        Engine.Voices.OutputOpen = true;  // previews play from now on
        Running.store(true, std::memory_order_release);
        error.clear();
    }
    Engine.Transport->ResumeMidiClock(Engine);
    return error;
}

void TMixer::CloseAudio() {
    if (!IsOpen()) return;
    Engine.Transport->SuspendMidiClock(Engine);
    Running.store(false, std::memory_order_release);
    Engine.Voices.OutputOpen = false;
    StopMixThread();
    Device->Close();
    Engine.Transport->ResumeMidiClock(Engine);
}

void TMixer::StartMixThread() {
    if (!IsOpen() || MixThread.joinable()) return;
    Terminate.store(false);
    {
        TMixerGuard lock(MixerLock());
        NextHalf = 0;
        PreviousStart = BlockStartNs = BlockEndNs = 0;
    }
    MixThread = std::thread([this] { MixLoop(); });
    // Real-time priority where the system allows it; otherwise the thread runs as it is.
    sched_param param{};
    param.sched_priority = std::max(1, sched_get_priority_max(SCHED_FIFO) / 2);
    pthread_setschedparam(MixThread.native_handle(), SCHED_FIFO, &param);
}

void TMixer::StopMixThread() {
    Device->Stop();
    if (MixThread.joinable()) {
        Terminate.store(true);
        Device->Wake();
        MixThread.join();
    }
}

bool TMixer::WaitForHalf(uint32_t& startCount, int32_t& next) {
    if (!Settings.UsePolling) {
        for (;;) {
            // The run that played the half, not the one running when the wait began: a restart
            // while the mixer waits must not cost the new run its first half.
            const int half = Device->WaitHalf(startCount);
            if (Terminate.load()) return false;
            if (half < 0) {
                // No half played: the device may have stopped taking them for a new period.
                TMixerGuard lock(MixerLock());
                WatchPeriod();
                continue;
            }
            next = half;
            return true;
        }
    }
    const int32_t bytes = Device->RingBytes();
    const int32_t halfBytes = bytes / 2;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (Terminate.load()) return false;
        TMixerGuard lock(MixerLock());
        startCount = Device->StartCount();
        if (!Device->Running()) continue;
        // 1 while the cursor is in the second half.
        const int32_t h = (Device->PlayCursor() + halfBytes) / bytes;
        if (h == NextHalf) {
            next = 1 - h;
            return true;
        }
    }
}

void TMixer::MixLoop() {
    uint32_t startCount = 0;
    int32_t next = 0;
    while (WaitForHalf(startCount, next)) {
        TMixerGuard lock(MixerLock());
        if (ScopeShown) PostUINotice(NoticeScope);
        // A half event from before the latest restart (or a paused ring) is not this stream's.
        if (!Device->Running() || Device->StartCount() != startCount) continue;
        NextHalf = next;
        const int32_t bytes = Device->RingBytes();
        const int32_t n = Engine.BlockSize();
        if (bytes != 8 * n) continue;
        WriteOffset = NextHalf == 1 ? bytes / 2 : 0;
        PreviousStart = BlockStartNs;
        BlockStartNs = NowNs();
        Engine.RenderBlock(Engine.Clock.TargetEnd + n);
        int16_t* half = Device->Ring() + WriteOffset / 2;
        WriteOutput(Engine.TrackBuffer(0), half, n);
        Device->HalfWritten(NextHalf);
        PublishAudible();
        std::copy_n(half, 2 * static_cast<size_t>(n), ScopeCopy.data());
        WatchPeriod();
        // The device counts the stale halves it plays (a late block among them); show the count.
        if (const int32_t stale = Device->StaleHalves(); stale != UnderrunsSeen) {
            UnderrunsSeen = stale;
            PostUINotice(NoticeUnderruns);
        }
        BlockEndNs = NowNs();
    }
}

void TMixer::WatchPeriod() {
    const int32_t period = Device->PeriodFrames();
    if (period == PeriodSeen) return;
    PeriodSeen = period;
    const int32_t n = Engine.BlockSize();
    if (n < period || (Settings.BlockLength == kAutoBlock && n != AutoBlockFrames())) PostUINotice(NoticePeriod);
}

int32_t TMixer::EngineTime() const {
    TMixerGuard lock(MixerLock());
    if (IsOpen()) return Engine.Clock.TargetEnd;
    return static_cast<int32_t>(SystemMs() * 44100 / 1000);
}

int32_t TMixer::AudibleFrom(int32_t cursor, int32_t bytes, int32_t nextHalf, int32_t targetEnd) {
    const int32_t halfBytes = bytes / 2;
    const int32_t v = (cursor + halfBytes) % bytes;
    int32_t e = (v % (bytes / 2)) - halfBytes;
    if ((v >= bytes / 2 ? 1 : 0) == nextHalf) e -= bytes / 2;
    return targetEnd + e / 4;
}

void TMixer::PublishAudible() {
    const uint64_t n = static_cast<uint32_t>(Engine.BlockSize()) & 0x7FFFFFFFu;
    Audible.store((uint64_t{NextHalf == 1} << 63) | (n << 32) | static_cast<uint32_t>(Engine.Clock.TargetEnd),
                  std::memory_order_release);
}

int32_t TMixer::AudibleSamples() {
    if (!OutputRunning()) return EngineTime();
    // The cursor is read between two reads of the published block; when the mixer published a
    // new one in between, the pair may not match and is read again.
    uint64_t published = Audible.load(std::memory_order_acquire);
    int32_t cursor = Device->PlayCursor();
    for (int tries = 0; tries < 3; ++tries) {
        const uint64_t again = Audible.load(std::memory_order_acquire);
        if (again == published) break;
        published = again;
        cursor = Device->PlayCursor();
    }
    const int32_t n = static_cast<int32_t>((published >> 32) & 0x7FFFFFFFu);
    if (n == 0) return EngineTime();
    return AudibleFrom(cursor, 8 * n, static_cast<int32_t>(published >> 63), static_cast<int32_t>(published));
}

int32_t TMixer::UnderrunCount() const { return Device->StaleHalves(); }

int32_t TMixer::ProcessorLoad() {
    TMixerGuard lock(MixerLock());
    if (BlockStartNs == PreviousStart || PreviousStart == 0 || BlockEndNs < BlockStartNs) return -1;
    return static_cast<int32_t>(
        std::lround(static_cast<double>(BlockEndNs - BlockStartNs) * 100.0 / (BlockStartNs - PreviousStart)));
}

void TMixer::PostUINotice(int kind) {
    if (kind < 0 || kind >= kNoticeKinds) return;
    if (NoticeReady[kind].exchange(false)) UI.Notice(kind);
}

} // namespace pulsaro
