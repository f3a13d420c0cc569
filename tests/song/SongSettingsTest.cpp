/*
 * Runs the song-settings helpers on a fresh TSong and checks both the fields they set and the undo
 * history they leave. Undo reverses each recorded setting. Repeated writes to one field merge
 * until History.Close ends the step. The timebase parser, step-time text and rich-text round trip
 * are checked as plain functions.
 */
#include <gtest/gtest.h>

#include "song/RichText.h"
#include "song/Song.h"
#include "song/SongSettings.h"

using namespace pulsaro;

TEST(SongSettings, PatternLengthAndRepeatBlockAreOneClampedUndoStep) {
    TSong song;
    SetPatternLength(song, 32, 8);
    EXPECT_EQ(song.NotesPerPattern, 32);
    EXPECT_EQ(song.RepeatBlock, 8);
    // 24 ticks per note times 32 notes gives 768.
    EXPECT_EQ(song.TicksPerPattern(), 24 * 32);
    EXPECT_TRUE(song.Modified);
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_EQ(song.NotesPerPattern, 16);
    EXPECT_EQ(song.RepeatBlock, 4);
    EXPECT_FALSE(song.History.CanUndo());
    // 200 notes and a repeat block of 0 lie outside the accepted ranges and come out as 64 and 1.
    SetPatternLength(song, 200, 0);
    EXPECT_EQ(song.NotesPerPattern, 64);
    EXPECT_EQ(song.RepeatBlock, 1);
    // Setting what is there already is no step.
    const size_t depth = song.History.Depth();
    SetPatternLength(song, 64, 1);
    EXPECT_EQ(song.History.Depth(), depth);
}

TEST(SongSettings, TimebaseEntries) {
    // Only a whole number, with surrounding spaces allowed, is taken; empty text, letters or
    // trailing junk such as "48x" give the default 96.
    const std::pair<const char*, int> cases[] = {{"192", 192}, {" 24 ", 24}, {"", 96}, {"abc", 96}, {"48x", 96}};
    for (const auto& [text, ppq] : cases) EXPECT_EQ(ParseTimebase(text), ppq) << text;
}

TEST(SongSettings, StepTimeHints) {
    // The value is split by 48, e.g. 767 = 15 * 48 + 47 gives "D 15:47" and 144 gives "D 3:00".
    const std::pair<int, const char*> cases[] = {{0, "D 0:00"}, {9, "D 0:09"}, {144, "D 3:00"}, {767, "D 15:47"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(StepTimeText("D", value), text);
}

TEST(SongSettings, InfoAndUrlCheckShowOnOpenOnlyWhileShown) {
    TSong song;
    // Writes with the last argument false leave ShowInfoOnOpen off. A true write to Title does not
    // turn it on either; only the true write to URL does.
    SetSongText(song, TSongText::Info, "loaded", false);
    SetSongText(song, TSongText::URL, "http://a", false);
    SetSongText(song, TSongText::Title, "T", true);
    EXPECT_FALSE(song.ShowInfoOnOpen);
    SetSongText(song, TSongText::URL, "http://b", true);
    EXPECT_TRUE(song.ShowInfoOnOpen);
    EXPECT_EQ(song.URL, "http://b");
}

TEST(SongSettings, TypingIntoOneFieldIsOneUndoStep) {
    TSong song;
    // Three writes to one field before Close merge, so a single undo goes from "abc" straight back
    // to empty.
    for (const char* text : {"a", "ab", "abc"}) SetSongText(song, TSongText::Title, text, true);
    song.History.Close();
    SetSongText(song, TSongText::Info, "x", true);
    song.History.Close();
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_EQ(song.Title, "abc");
    EXPECT_EQ(song.Info, "");
    EXPECT_FALSE(song.ShowInfoOnOpen);
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_EQ(song.Title, "");
}

TEST(SongSettings, DelayStepsAndLevelsAreUndone) {
    TSong song;
    // 900 is stored as 768 in slot 3, and undo brings back the 144 the song had.
    SetKestrelDelaySteps(song, 900);
    EXPECT_EQ(song.KestrelDelay[3], 768);
    song.History.Close();
    SetLogarithmicLevels(song, true);
    EXPECT_TRUE(song.LogarithmicLevels);
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_FALSE(song.LogarithmicLevels);
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_EQ(song.KestrelDelay[3], 144);
}

TEST(SongSettings, PlainTextRoundTripsThroughRichText) {
    const char* cases[] = {"plain", "two\nlines", "a\tb", "brace { } and \\ back", "caf\xc3\xa9 \xe2\x82\xac",
                           "\xf0\x9f\x8e\xb5 note"};
    for (const char* text : cases) {
        const std::string rtf = PlainToRichText(text);
        // rfind from position 0 can only match at the start, so this checks that the stream opens
        // with the rich-text header.
        EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
        EXPECT_EQ(RichTextToPlain(rtf), text) << rtf;
    }
    // Broken UTF-8 gives some text, never a broken stream.
    EXPECT_EQ(RichTextToPlain(PlainToRichText("x\xc3")), "x?");
}
