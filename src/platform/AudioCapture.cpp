/*
 * Implements the one-shot capture. Start resets the buffer and counter, then tries RtAudio APIs
 * and devices until one opens a 16-bit stereo input at 44100 Hz and starts. The driver thread then
 * runs Callback, which appends frames until Total is reached. Close drops the stream but keeps the
 * buffer and count, so recorded frames stay readable.
 */
#include "platform/AudioCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <RtAudio.h>

#include "platform/AlsaQuiet.h"
#include "platform/JackClientName.h"
#include "platform/RtAudioApis.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {

// Frames per callback asked of ALSA and PulseAudio; JACK uses its own period.
constexpr unsigned int kCallbackFrames = 512;

} // namespace

std::string TAudioCapture::ClientName() { return JackClientName() + kClientSuffix; }

TAudioCapture::TAudioCapture() = default;

TAudioCapture::~TAudioCapture() { Close(); }

std::string TAudioCapture::Start(int32_t frames, const std::string& onlyApi) {
    // Stopping any earlier stream first keeps the old driver thread from writing into the buffer
    // reassigned below.
    Close();
    QuietAlsaErrors();
    // A negative frame count becomes 0, so the buffer is empty and the capture finishes at once.
    Total = std::max(frames, 0);
    Buffer.assign(static_cast<size_t>(Total) * 2, 0);
    // Reset before any stream starts, so the callback always begins writing at the first frame.
    Count.store(0, std::memory_order_release);

    const std::vector<RtAudio::Api> apis = AudioApis();
    std::string error = QT_TRANSLATE_NOOP("Pulsaro", "No audio input device is available.");
    for (RtAudio::Api api : apis) {
        // A named API skips every other; an empty name tries them all.
        if (!onlyApi.empty() && ApiLabel(api) != onlyApi) continue;
        try {
            auto audio = std::make_unique<RtAudio>(api);
            audio->showWarnings(false);
            const unsigned int count = audio->getDeviceCount();
            if (count == 0) continue;
            // The default input first, then any other with two input channels.
            std::vector<unsigned int> order;
            const unsigned int def = audio->getDefaultInputDevice();
            // A default index outside the device range is ignored; the remaining devices follow in
            // index order.
            if (def < count) order.push_back(def);
            for (unsigned int i = 0; i < count; ++i)
                if (i != def) order.push_back(i);
            for (unsigned int index : order) {
                const RtAudio::DeviceInfo info = audio->getDeviceInfo(index);
                if (!info.probed || info.inputChannels < 2) continue;
                RtAudio::StreamParameters in;
                in.deviceId = index;
                in.nChannels = 2;
                RtAudio::StreamOptions options;
                options.streamName = ClientName();
                // Passed by address because RtAudio may replace it with the period the driver
                // really uses.
                unsigned int period = kCallbackFrames;
                try {
                    audio->openStream(nullptr, &in, RTAUDIO_SINT16, kSampleRate, &period,
                                      &TAudioCapture::Callback, this, &options);
                    // A device that opens at another rate is closed, and the search moves on to
                    // the next one.
                    if (audio->getStreamSampleRate() != static_cast<unsigned int>(kSampleRate)) {
                        audio->closeStream();
                        error = TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "The audio input \"%1\" does not run at 44100 Hz."),
                                             {info.name});
                        continue;
                    }
                    audio->startStream();
                } catch (const std::exception& e) {
                    if (audio->isStreamOpen()) audio->closeStream();
                    error = TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error while opening the audio input \"%1\": %2"),
                                         {info.name, e.what()});
                    continue;
                }
                // Ownership passes to the member only after the stream has started; otherwise the
                // RtAudio object is destroyed with its loop iteration.
                Stream = std::move(audio);
                OpenName = ApiLabel(api) + ": " + info.name;
                return "";
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    return error;
}

void TAudioCapture::Close() {
    if (!Stream) return;
    try {
        // Abort rather than stop, so pending buffers are dropped; exceptions are swallowed because
        // the destructor calls Close.
        if (Stream->isStreamRunning()) Stream->abortStream();
        if (Stream->isStreamOpen()) Stream->closeStream();
    } catch (const std::exception&) {
    }
    Stream.reset();
    OpenName.clear();
}

// Driver thread: copies what fits into the buffer and publishes the new count; no lock, no
// allocation.
int TAudioCapture::Callback(void*, void* in, unsigned int frames, double, unsigned int, void* self) {
    auto* capture = static_cast<TAudioCapture*>(self);
    // Relaxed is enough: while a stream runs, the callback is the only writer of Count.
    const int32_t at = capture->Count.load(std::memory_order_relaxed);
    // With Total 1000, 900 recorded and 512 delivered, only 100 frames are taken; once the buffer
    // is full, take is 0 and input is discarded.
    const int32_t take = std::min<int32_t>(static_cast<int32_t>(frames), capture->Total - at);
    if (take > 0 && in) {
        // Four bytes per frame: two 16-bit samples, left and right.
        std::memcpy(capture->Buffer.data() + static_cast<size_t>(at) * 2, in, static_cast<size_t>(take) * 4);
        // The release store after the copy means a reader that loads the count with acquire also
        // sees those samples.
        capture->Count.store(at + take, std::memory_order_release);
    }
    return 0;
}

} // namespace pulsaro
