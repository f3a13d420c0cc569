// The controller map: its file, hostile files, and the link dialog's model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MidiFixture.h"
#include "support/TempDir.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace pulsaro {
// Lets gtest print an entry as "Low,High,Target" when a vector comparison fails; it sits in
// namespace pulsaro so argument-dependent lookup finds it for TRemoteMapEntry.
std::ostream& operator<<(std::ostream& o, const TRemoteMapEntry& e) {
    return o << e.Low << ',' << e.High << ',' << e.Target;
}
} // namespace pulsaro

namespace {

// Opens the file in binary mode so the CRLF line endings reach the comparison unchanged.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each case parses into a fresh map. For "1,2,3,4" the third field is "3,4", which is not a number
// and becomes 0. 2147483648 is one past the int32 maximum, so it reads as 0. Spaces and "0x10"
// also give 0. The last string is built with an explicit length of 6 so its NUL byte stays inside
// the first field "1\0", which reads as 0.
TEST(RemoteMapText, EveryLineBecomesAnEntry) {
    using E = std::vector<TRemoteMapEntry>;
    struct Case {
        std::string text;
        E expected;
    } cases[] = {
        {"", {}},
        {"1,2,3\r\n", {{1, 2, 3}}},
        {"1,2,3", {{1, 2, 3}}},
        {"\r\n", {{0, 0, 0}}},                                     // an empty line is an entry 0,0,0
        {"1,2,3\r\n\r\n4,5,6\r\n", {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}},
        {"1,2,3\n4,5,6\n", {{1, 2, 3}, {4, 5, 6}}},                 // LF alone ends a line too
        {"a,b,c\r\n", {{0, 0, 0}}},                                 // text that is not a number is 0
        {"1,2,3,4\r\n", {{1, 2, 0}}},                               // split at the first two commas only
        {"7\r\n", {{7, 0, 0}}},
        {"7,8\r\n", {{7, 8, 0}}},
        {",,9", {{0, 0, 9}}},
        {"-5,+6,2147483647", {{-5, 6, 2147483647}}},
        {"2147483648,-2147483649,1", {{0, 0, 1}}},                  // out of range is not a number
        {" 1,2 ,0x10", {{0, 0, 0}}},
        {std::string("1\0,2,3", 6), {{0, 2, 3}}},
    };
    for (const Case& k : cases) {
        TRemoteMap map;
        map.FromText(k.text);
        // The text is printed in quotes so a failing case can be told apart, even the empty one.
        EXPECT_EQ(map.Entries, k.expected) << '"' << k.text << '"';
    }
}

// Lines past kMaxEntries are dropped rather than refused, so ten extra lines still give exactly
// kMaxEntries entries.
TEST(RemoteMapText, ALongFileStopsAtTheEntryLimit) {
    std::string text;
    for (size_t i = 0; i < TRemoteMap::kMaxEntries + 10; ++i)
        text += "1,1,1\n";
    TRemoteMap map;
    map.FromText(text);
    EXPECT_EQ(map.Entries.size(), TRemoteMap::kMaxEntries);
}

TEST(RemoteMapFile, SavesInMapOrderAndLoadsBack) {
    TTempDir dir;
    const std::string folder = dir.Path.string();
    TMidiFixture f;
    // Keys above 65535, a negative Low and large targets must come back unchanged through the text
    // form.
    f.Midi.RemoteMap.Entries = {{65543, 65543, 1}, {0, 0, 0}, {196608, 196735, 536870912}, {-1, 5, 1073741824}};
    ASSERT_TRUE(f.Midi.SaveRemoteMap(folder)) << "creates the Config folder";
    const auto file = dir.Path / "Config" / "MIDIRemote.map";
    // Every entry, the last one included, ends in CRLF, and the order is the map's own, not
    // sorted.
    EXPECT_EQ(ReadAll(file), "65543,65543,1\r\n0,0,0\r\n196608,196735,536870912\r\n-1,5,1073741824\r\n");
    // A second fixture loads the file, so the comparison cannot pass by reading f's map in memory.
    TMidiFixture g;
    ASSERT_TRUE(g.Midi.LoadRemoteMap(folder));
    EXPECT_EQ(g.Midi.RemoteMap.Entries, f.Midi.RemoteMap.Entries);
    // No file: an empty map; a folder in its place: a failure, still an empty map.
    TTempDir other;
    // A folder with no map file counts as a successful load that leaves the map empty.
    EXPECT_TRUE(g.Midi.LoadRemoteMap(other.Path.string()));
    EXPECT_TRUE(g.Midi.RemoteMap.Entries.empty());
    std::filesystem::create_directories(other.Path / "Config" / "MIDIRemote.map");
    EXPECT_FALSE(g.Midi.LoadRemoteMap(other.Path.string()));
    EXPECT_TRUE(g.Midi.RemoteMap.Entries.empty());
    // Saving there fails with a message.
    EXPECT_FALSE(g.Midi.SaveRemoteMap(other.Path.string()));
    ASSERT_EQ(g.UI.Messages.size(), 1u);
    // Comparing rfind at position 0 with 0 is a prefix test for "Error|".
    EXPECT_EQ(g.UI.Messages[0].rfind("Error|", 0), 0u);
}

TEST(RemoteMapFile, DeleteAsksFirst) {
    TMidiFixture f;
    f.Midi.RemoteMap.Entries = {{1, 1, 1}};
    // With Cancel the delete returns false and keeps the entry; only Ok clears the map.
    f.UI.Answer = TUserInterface::AnswerCancel;
    EXPECT_FALSE(f.Midi.DeleteRemoteMap());
    EXPECT_EQ(f.Midi.RemoteMap.Entries.size(), 1u);
    f.UI.Answer = TUserInterface::AnswerOk;
    EXPECT_TRUE(f.Midi.DeleteRemoteMap());
    EXPECT_TRUE(f.Midi.RemoteMap.Entries.empty());
    EXPECT_EQ(f.UI.Messages.back(), "Confirm|The current MIDI remote control mapping\r\nis about to be deleted...");
}

TEST(RemoteLinkEdit, ShowsTheExistingLinkAndAcceptsChanges) {
    TRemoteMap map;
    map.Entries = {{RemoteKey(3, 74), RemoteKey(3, 74), 7}, {RemoteKey(0, 1), RemoteKey(0, 1), 9}};
    {
        // The dialog shows the channel one-based: stored channel 3 appears as 4.
        TRemoteLinkEdit edit(map, 7, 0);
        EXPECT_EQ(edit.Channel, 4);
        EXPECT_EQ(edit.Controller, 74);
        edit.Channel = 1;
        edit.Controller = 2;
        edit.Accept(map); // updated in place
        // Channel 1 with controller 2 stores key 2 as both Low and High, with target 7 unchanged.
        EXPECT_EQ(map.Entries[0], (TRemoteMapEntry{2, 2, 7}));
    }
    {
        // Target 100 has no entry, so the dialog starts at channel 1 with controller -1.
        TRemoteLinkEdit edit(map, 100, 0);
        EXPECT_EQ(edit.Channel, 1);
        EXPECT_EQ(edit.Controller, -1);
        edit.Accept(map); // no controller, no entry: nothing
        EXPECT_EQ(map.Entries.size(), 2u);
        edit.Controller = 255;
        edit.Channel = 16;
        edit.Accept(map); // appended
        // Channel 16 is stored as channel index 15.
        EXPECT_EQ(map.Entries.back(), (TRemoteMapEntry{RemoteKey(15, 255), RemoteKey(15, 255), 100}));
    }
    {
        TRemoteLinkEdit edit(map, 9, 0);
        // Setting controller -1 on an existing link deletes its entry, and Find then returns -1
        // for the target.
        edit.Controller = -1; // removes the link
        edit.Accept(map);
        EXPECT_EQ(map.Find(9), -1);
        EXPECT_EQ(map.Entries.size(), 2u);
    }
}

TEST(RemoteLinkEdit, ConflictsAndTheirRemoval) {
    TRemoteMap map;
    map.Entries = {{RemoteKey(0, 10), RemoteKey(0, 10), 1}, {RemoteKey(0, 50), RemoteKey(0, 50), 2},
                   {RemoteKey(1, 10), RemoteKey(1, 10), 3}};
    // A count of 127 makes the link span 128 consecutive controllers from the incoming one.
    TRemoteLinkEdit plugin(map, 0x20000000, 127); // a plug-in's block of 128 parameters
    plugin.Incoming(0, 0, 64);
    // From controller 0 the range 0..127 on channel index 0 covers the entries at controllers 10
    // and 50.
    EXPECT_TRUE(plugin.Conflicts(map)) << "controllers 0..127 of channel 1 overlap two entries";
    // Channel index 2 has no entries, so nothing overlaps.
    plugin.Incoming(2, 0, 64);
    EXPECT_FALSE(plugin.Conflicts(map));
    plugin.Incoming(0, 40, 64);
    plugin.RemoveConflicts = true;
    // From controller 40 the range is 40..167. Only the entry at 50 lies inside it and is removed,
    // which leaves the other two entries and the appended one.
    plugin.Accept(map);
    ASSERT_EQ(map.Entries.size(), 3u);
    EXPECT_EQ(map.Entries[0], (TRemoteMapEntry{RemoteKey(0, 10), RemoteKey(0, 10), 1})) << "below the range: kept";
    EXPECT_EQ(map.Entries[2], (TRemoteMapEntry{RemoteKey(0, 40), RemoteKey(0, 167), 0x20000000}));
    // Its own entry is no conflict.
    TRemoteLinkEdit again(map, 0x20000000, 127);
    EXPECT_FALSE(again.Conflicts(map));
    // Without "Auto detect" incoming controllers change nothing.
    again.AutoDetect = false;
    // Incoming returns false when it changes nothing, and the dialog keeps controller 40.
    EXPECT_FALSE(again.Incoming(5, 5, 5));
    EXPECT_EQ(again.Controller, 40);
}

} // namespace
