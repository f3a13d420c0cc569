/*
 * Tests TRecordTake, the buffer behind recording. Begin sets a length in seconds, Finish copies
 * captured stereo 16-bit frames in, and Press, Drag and ReleaseBound move the trim bounds that
 * Trimmed and the saved file follow. The expected numbers use 44100 frames per second and a
 * 300-pixel display, where one pixel covers 441 frames of a 3-second take. Ramp frames hold their
 * own index, so a trimmed or saved frame shows which raw frame it came from.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <fstream>
#include <vector>

#include "engine/RecordTake.h"
#include "support/TempDir.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// A take of `seconds` whose frame i holds i (left) and -i (right), wrapped to 16 bits.
TRecordTake Ramp(int seconds) {
    TRecordTake take;
    take.Begin(seconds);
    std::vector<int16_t> frames(static_cast<size_t>(seconds) * 44100 * 2);
    // frames.size() / 2 is the frame count. Indices above 32767 wrap in the cast, and the tests'
    // expected values wrap the same way.
    for (size_t i = 0; i < frames.size() / 2; ++i) {
        frames[2 * i] = static_cast<int16_t>(i);
        frames[2 * i + 1] = static_cast<int16_t>(-static_cast<int32_t>(i));
    }
    take.Finish(frames.data(), static_cast<int32_t>(frames.size() / 2));
    return take;
}

} // namespace

TEST(RecordTake, AFinishedTakeSpansItsSecondsAndTheTrimmedTakeIsAllOfIt) {
    // CaptureBytes is seconds × 44100 frames × 2 channels × 2 bytes, so 3 s gives 529200. Seconds
    // outside 1..10 are clamped: 0 gives 1 and 12 gives 10.
    struct TCase {
        int seconds, expectSeconds;
        int32_t captured, bytes, frames;
    } cases[] = {
        {3, 3, 132300, 529200, 132300},
        {1, 1, 44100, 176400, 44100},
        {10, 10, 441000, 1764000, 441000},
        {0, 1, 44100, 176400, 44100},    // below the range
        {12, 10, 441000, 1764000, 441000}, // above it
        {3, 3, 1000, 529200, 132300},    // a short capture leaves silence after it
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.captured << " captured");
        TRecordTake take;
        take.Begin(c.seconds);
        EXPECT_EQ(take.CaptureBytes(), c.bytes);
        // Every captured sample is 7, so any 0 found later must be padding.
        std::vector<int16_t> in(static_cast<size_t>(c.captured) * 2, 7);
        take.Finish(in.data(), c.captured);
        EXPECT_EQ(take.Seconds(), c.expectSeconds);
        EXPECT_EQ(take.RawTake().Length, c.frames);
        EXPECT_EQ(take.TrimStart(), 0);
        EXPECT_EQ(take.TrimLength(), c.frames);
        EXPECT_EQ(take.Trimmed().Length, c.frames);
        EXPECT_EQ(take.Trimmed().PlayLength, c.frames);
        const int16_t* f = take.RawTake().Frames();
        // The right sample of the last captured frame is still 7. After it, the buffer holds zeros
        // up to the full length.
        EXPECT_EQ(f[2 * (c.captured - 1) + 1], 7);
        if (c.captured < c.frames) {
            EXPECT_EQ(f[2 * c.captured], 0);
            EXPECT_EQ(f[2 * (c.frames - 1) + 1], 0);
        }
    }
}

// The display is 300 pixels wide over a 3-second take: one pixel is 441 frames.
TEST(RecordTake, MouseMovesTheNearerBound) {
    constexpr int w = 300;
    // Press picks whichever bound lies nearer x. In a 132300-frame take, x=250 is frame 110250, 50
    // pixels from the end and 250 from the start, so the end moves there and the length becomes
    // 110250.
    struct TCase {
        const char* what;
        int32_t start, length;           // bounds before
        std::vector<std::pair<int, bool>> path; // x, and whether it is the press
        TRecordTake::TBound taken;
        int32_t expectStart, expectLength;
    } cases[] = {
        {"press near the start moves it", 0, 132300, {{10, true}}, TRecordTake::TBound::Start, 4410, 127890},
        {"press near the end moves it", 0, 132300, {{250, true}}, TRecordTake::TBound::End, 0, 110250},
        {"end dragged before the start takes the start along", 44100, 44100,
         {{220, true}, {50, false}}, TRecordTake::TBound::End, 22050, 1},
        {"start dragged past the end leaves one frame", 0, 66150,
         {{10, true}, {225, false}}, TRecordTake::TBound::Start, 99225, 1},
        {"left of the display is frame 0", 44100, 44100, {{100, true}, {-40, false}},
         TRecordTake::TBound::Start, 0, 88200},
        {"end beyond the display stops at the take's end", 0, 66150, {{200, true}, {400, false}},
         TRecordTake::TBound::End, 0, 132300},
        {"start beyond the display leaves nothing", 0, 132300, {{0, true}, {400, false}},
         TRecordTake::TBound::Start, 132300, 0},
    };
    // Worked case: start 44100 and length 44100 put the bounds at x=100 and x=200. A press at 220
    // takes the end, and dragging it to x=50 (frame 22050) pulls the start to 22050 and keeps one
    // frame.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh 3-second ramp, so no bounds carry over between cases.
        TRecordTake take = Ramp(3);
        take.SetBounds(c.start, c.length);
        for (auto [x, press] : c.path) {
            if (press) EXPECT_EQ(take.Press(x, w), c.taken);
            else EXPECT_TRUE(take.Drag(x, w));
        }
        // After ReleaseBound no bound is held, so a later Drag reports false and moves nothing.
        take.ReleaseBound();
        EXPECT_FALSE(take.Drag(0, w));
        EXPECT_EQ(take.TrimStart(), c.expectStart);
        EXPECT_EQ(take.TrimLength(), c.expectLength);
        ASSERT_EQ(take.Trimmed().Length, c.expectLength);
        EXPECT_EQ(take.Trimmed().PlayLength, c.expectLength);
        // Ramp frame i holds i and -i. So the first left sample equals the start bound, and the
        // last right sample is minus the last kept frame index.
        if (c.expectLength > 0) {
            // The trimmed take holds the raw frames from the start bound on.
            const int16_t* t = take.Trimmed().Frames();
            EXPECT_EQ(t[0], static_cast<int16_t>(c.expectStart));
            EXPECT_EQ(t[2 * (c.expectLength - 1) + 1],
                      static_cast<int16_t>(-(c.expectStart + c.expectLength - 1)));
        }
    }
}

TEST(RecordTake, WithoutATakeTheMouseChangesNothing) {
    TRecordTake take;
    take.Begin(3);
    // Begin without Finish leaves no take, so this press takes no bound and the trimmed length
    // stays 0.
    take.Press(100, 300);
    EXPECT_FALSE(take.Drag(150, 300));
    EXPECT_EQ(take.TrimLength(), 0);
    EXPECT_EQ(take.Trimmed().Length, 0);
}

TEST(RecordTake, BoundLinesSitOverTheFirstAndLastTrimmedFrame) {
    TRecordTake take = Ramp(3);
    take.SetBounds(44100, 44100);
    // StartX is 44100 / 441 = 100. EndX sits on the last kept frame: 88199 / 441 = 199.99, which
    // comes out as 199.
    EXPECT_EQ(take.StartX(300), 100);
    EXPECT_EQ(take.EndX(300), 199);
    // Reset drops the take, so the capture size, the trimmed length and the start bound's x all
    // return to 0.
    take.Reset();
    EXPECT_FALSE(take.HasTake());
    EXPECT_EQ(take.CaptureBytes(), 0);
    EXPECT_EQ(take.Trimmed().Length, 0);
    EXPECT_EQ(take.StartX(300), 0);
}

TEST(RecordTake, SavesTheTrimmedFramesUnderTheNextFreeNumber) {
    TTempDir dir;
    const std::string folder = dir / "Samples/Recorded";
    TRecordTake take = Ramp(1);
    // Keeps ramp frames 100 to 599, which are the 500 frames the file should hold.
    take.SetBounds(100, 500);
    const std::string first = NextRecordedName(folder);
    EXPECT_EQ(first, folder + "/Recorded_1.wav");
    std::string error;
    ASSERT_EQ(SaveRecordedTake(take, first, &error), 0) << error;
    EXPECT_EQ(NextRecordedName(folder), folder + "/Recorded_2.wav");
    // A gap is filled first.
    std::ofstream(folder + "/Recorded_3.wav") << "x";
    // This save takes Recorded_2, the free number below the file planted at 3. With 1 to 3 taken,
    // the next name is Recorded_4.
    ASSERT_EQ(SaveRecordedTake(take, NextRecordedName(folder), &error), 0) << error;
    EXPECT_EQ(NextRecordedName(folder), folder + "/Recorded_4.wav");

    SF_INFO info{};
    SNDFILE* f = sf_open(first.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.frames, 500);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    std::vector<short> frames(1000);
    EXPECT_EQ(sf_readf_short(f, frames.data(), 500), 500);
    sf_close(f);
    // Samples are interleaved stereo: sample 0 is frame 100's left (100), and sample 999 is frame
    // 599's right (-599).
    EXPECT_EQ(frames[0], 100);
    EXPECT_EQ(frames[999], -599);
}
