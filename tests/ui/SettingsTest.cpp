/*
 * Tests the settings store: TSettings loads from and saves to a QSettings INI file, keeping values
 * as decimal text under fixed sections, falling back to defaults for missing or unparsable values
 * and clamping ranges. Each test writes a file in its own temporary folder, ends the writing
 * QSettings by leaving its scope, and reads through a fresh one. Further tests cover the
 * comma-separated row format used for search folders, the arguments built for external tools from
 * their flag bits, and how the search folders find a moved sample when a project opens.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "mainwindow/MainWindow.h"
#include "app/Settings.h"
#include "platform/ProgramFolder.h"

namespace pulsaro {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // Every store in a test uses this one file in the temporary folder, which QTemporaryDir
    // removes with the fixture.
    QString File() const { return Dir.filePath("Pulsaro.conf"); }
    // Loads settings from an INI file with the text `ini`.
    TSettings ReadFrom(const char* ini) const {
        QFile f(File());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        // The file is closed before QSettings opens it, so the whole text is on disk.
        QSettings store(File(), QSettings::IniFormat);
        TSettings read;
        read.Load(store);
        return read;
    }
    QTemporaryDir Dir;
};

TEST_F(SettingsTest, RoundTripsThroughTheIniFile) {
    TSettings written;
    written.SetInt("Mouse Use", 0);
    written.SetInt("Buffer Length", 4410);
    written.SetInt("Rendering Remainder", 0);
    written.SetInt("DS Driver", 3);
    written.SetString("DrumKit", "/kits/Mine.qxp");
    written.SetString("Trackmoor path", "/opt/other/program");
    written.Recent = {"/songs/a.qxp", "/songs/b & c.qxp"};
    {
        QSettings store(File(), QSettings::IniFormat);
        written.Save(store);
    }
    // A new store reads what the destroyed one wrote to the file.
    QSettings store(File(), QSettings::IniFormat);
    TSettings read;
    read.Load(store);
    // 0 stored for Mouse Use reads back as false.
    EXPECT_FALSE(read.Bool("Mouse Use"));
    EXPECT_EQ(read.Int("Buffer Length"), 4410);
    EXPECT_EQ(read.Int("Rendering Remainder"), 0);
    EXPECT_EQ(read.Int("DS Driver"), 3);
    EXPECT_EQ(read.String("DrumKit"), "/kits/Mine.qxp");
    EXPECT_EQ(read.Recent, written.Recent);
    // Values are decimal text under the "QX SETTINGS" section; the sibling program's path is only read.
    EXPECT_EQ(store.value("QX SETTINGS/Mouse Use").toString(), "0");
    // Recent entries are numbered from 0, so the second is Last Opened 1 and a list of two writes
    // no Last Opened 2.
    EXPECT_EQ(store.value("QX SETTINGS/Last Opened 1").toString(), "/songs/b & c.qxp");
    EXPECT_FALSE(store.contains("QX SETTINGS/Trackmoor path"));
    EXPECT_FALSE(store.contains("QX SETTINGS/Last Opened 2"));
}

// The mixing buffer follows the device unless the user set a length: a file from before "Buffer
// Auto" existed holds the old 200 ms default whether chosen or not, and any other length was
// chosen. A file with the switch keeps both as they are.
TEST_F(SettingsTest, AnOlderFilesOwnBufferLengthTurnsAutoOff) {
    struct Case {
        const char* Length;
        const char* Auto; // null: absent
        bool WantAuto;
        int WantLength;
    };
    // Traced: with no length and no switch, auto is on with the default 8820; an old file's 4410
    // turns auto off; once Buffer Auto is present its value is kept and the length is left as
    // stored.
    const Case cases[] = {
        {nullptr, nullptr, true, 8820}, {"8820", nullptr, true, 8820}, {"4410", nullptr, false, 4410},
        {"8820", "0", false, 8820},     {"4410", "1", true, 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Length ? c.Length : "-") + "/" + (c.Auto ? c.Auto : "-"));
        // Each case starts from an absent file so keys from the previous case cannot leak in.
        QFile::remove(File());
        {
            QSettings store(File(), QSettings::IniFormat);
            if (c.Length) store.setValue("QX SETTINGS/Buffer Length", c.Length);
            if (c.Auto) store.setValue("QX SETTINGS/Buffer Auto", c.Auto);
        }
        QSettings store(File(), QSettings::IniFormat);
        TSettings read;
        read.Load(store);
        EXPECT_EQ(read.Bool("Buffer Auto"), c.WantAuto);
        EXPECT_EQ(read.Int("Buffer Length"), c.WantLength);
    }
}

// Each bad value falls back: unparsable or empty text gives the default, too large a width is cut
// to its maximum, blanks around a number are ignored, and an absent key gives its default.
TEST_F(SettingsTest, ValuesThatDoNotParseGiveTheirDefaults) {
    {
        QSettings store(File(), QSettings::IniFormat);
        store.setValue("QX SETTINGS/Mouse Use", "yes");
        store.setValue("QX SETTINGS/Buffer Length", "12x");
        store.setValue("QX SETTINGS/Auto Maximize", "");
        store.setValue("QX SETTINGS/SmpList_Width", "900");
        store.setValue("QX SETTINGS/Sync Delay", " 25 ");
        store.setValue("QX SETTINGS/Skin", "");
    }
    QSettings store(File(), QSettings::IniFormat);
    TSettings read;
    read.Load(store);
    // yes is no number, so Mouse Use takes its default of true.
    EXPECT_TRUE(read.Bool("Mouse Use"));
    // 12x is refused as a whole rather than read as 12.
    EXPECT_EQ(read.Int("Buffer Length"), 8820);
    EXPECT_TRUE(read.Bool("Auto Maximize"));
    EXPECT_EQ(read.Int("SmpList_Width"), 300);  // at most 300
    EXPECT_EQ(read.Int("Sync Delay"), 25);
    EXPECT_EQ(read.String("Skin"), "Default");
    EXPECT_EQ(read.Int("Rendering Remainder"), 2);
}

// An index that is absent, unparsable or outside 0..count-1 becomes the last device, count-1; with
// three devices a stored 99 or -4 gives 2, while a stored 1 stays 1.
TEST_F(SettingsTest, DeviceIndexesAreClampedIntoTheList) {
    struct TCase {
        const char* stored;  // nullptr: never stored
        int count, expected;
    } cases[] = {{nullptr, 3, 2}, {"1", 3, 1}, {"99", 3, 2}, {"-4", 3, 2}, {"0", 1, 0}, {"junk", 4, 3}};
    for (const TCase& c : cases) {
        QFile::remove(File());
        {
            QSettings store(File(), QSettings::IniFormat);
            if (c.stored) store.setValue("QX SETTINGS/DS Driver", c.stored);
        }
        QSettings store(File(), QSettings::IniFormat);
        TSettings read;
        read.Load(store);
        EXPECT_EQ(read.DeviceIndex("DS Driver", c.count), c.expected) << (c.stored ? c.stored : "absent");
    }
}

// Each [QX TOOL n] section fills slot n and the list grows to the highest n plus one, here 8;
// slots without a section stay empty, and Params that is no number reads as 0.
TEST_F(SettingsTest, ToolEntriesAreReadFromTheirSections) {
    const TSettings read = ReadFrom("[QX TOOL 2]\nName=Editor\nFileName=/usr/bin/editor\nParams=3\n"
                                    "[QX TOOL 7]\nName=\nFileName=/bin/unnamed\nParams=x\n");
    ASSERT_EQ(read.Tools.size(), 8u);
    EXPECT_EQ(read.Tools[2].Name, "Editor");
    EXPECT_EQ(read.Tools[2].FileName, "/usr/bin/editor");
    EXPECT_EQ(read.Tools[2].Params, 3);
    EXPECT_EQ(read.Tools[7].FileName, "/bin/unnamed");
    EXPECT_EQ(read.Tools[7].Params, 0);  // not a number
    EXPECT_TRUE(read.Tools[0].FileName.empty());
}

TEST_F(SettingsTest, PlaylistPlaceSearchFoldersAndFavoritesRoundTrip) {
    TSettings written;
    written.Playlist = {true, -4, 30, 640, 480, 2};
    written.SearchDirs[0] = JoinCommaText({"/data/My Samples", "1"});
    // The comma inside the folder name is quoted by JoinCommaText, so it stays one item.
    written.SearchDirs[3] = JoinCommaText({"/data/loops,old", "0"});
    written.Favorites = {"/songs", "/mnt/more songs"};
    {
        QSettings store(File(), QSettings::IniFormat);
        written.Save(store);
    }
    QSettings store(File(), QSettings::IniFormat);
    TSettings read;
    read.Load(store);
    EXPECT_TRUE(read.Playlist.Stored);
    EXPECT_EQ(read.Playlist.Left, -4);
    EXPECT_EQ(read.Playlist.Top, 30);
    EXPECT_EQ(read.Playlist.Width, 640);
    EXPECT_EQ(read.Playlist.Height, 480);
    EXPECT_EQ(read.Playlist.State, 2);
    EXPECT_EQ(read.SearchDirs, written.SearchDirs);
    // The first item of each row is the folder, and rows with either flag value give their folder.
    EXPECT_EQ(read.SearchFolders(), (std::vector<std::string>{"/data/My Samples", "/data/loops,old"}));
    EXPECT_EQ(read.Favorites, written.Favorites);
    EXPECT_EQ(store.value("QX SETTINGS/PLForm/Width").toString(), "640");
    // The folder holding a blank is quoted, the flag is not.
    EXPECT_EQ(store.value("QX DIRS/0").toString(), "\"/data/My Samples\",1");
    EXPECT_EQ(store.value("QX FAVORITES/1").toString(), "/mnt/more songs");
}

TEST_F(SettingsTest, BrokenSectionValuesGiveDefaults) {
    // A place with a width that is no number, a list written by hand without quotes, and a gap in
    // the favourites.
    TSettings read =
        ReadFrom("[QX%20SETTINGS]\nPLForm\\Left=1\nPLForm\\Top=2\nPLForm\\Width=wide\nPLForm\\Height=9\n"
                 "[QX%20DIRS]\n2=/a,b\n[QX%20FAVORITES]\n0=/x\n2=/z\n");
    // A width that is no number drops the whole stored place, not only the width.
    EXPECT_FALSE(read.Playlist.Stored);
    // The unquoted row splits at the comma, so its folder is just /a.
    EXPECT_EQ(read.SearchFolders(), (std::vector<std::string>{"/a"}));
    // Favourites are read from 0 upward and stop at the first missing number, so /z after the gap
    // is lost.
    EXPECT_EQ(read.Favorites, (std::vector<std::string>{"/x"}));

    QFile::remove(File());
    {
        QSettings bad(File(), QSettings::IniFormat);
        for (const char* key : {"Left", "Top", "Width", "Height"}) bad.setValue(QString("QX SETTINGS/PLForm/") + key, "10");
        bad.setValue("QX SETTINGS/PLForm/State", "7");
    }
    QSettings again(File(), QSettings::IniFormat);
    // The same object loads again; a complete numeric place sets Stored, but a State that is no
    // known window state reads as 0.
    read.Load(again);
    EXPECT_TRUE(read.Playlist.Stored);
    EXPECT_EQ(read.Playlist.State, 0);  // not a window state
}

// The folders of the search-folder grid are where the window looks for samples that moved.
TEST_F(SettingsTest, SearchFoldersFindMovedSamples) {
    const QString library = Dir.filePath("library"), songs = Dir.filePath("songs");
    ASSERT_TRUE(QDir().mkpath(library) && QDir().mkpath(songs));
    const QString sample = library + "/SearchFolderRim.wav";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(SamplesFolder()) + "/Percoda Kit/Rim.WAV", sample));
    TSettings settings;
    // Slot 4 of the grid names the library folder, which holds a copy under the same file name as
    // the missing sample.
    settings.SearchDirs[4] = JoinCommaText({library.toStdString(), "1"});
    TMainWindow window(settings, File());
    window.SetRemoteMapFolder(Dir.path().toStdString());
    window.StartUp();
    // The stored path points to a folder that does not hold the file.
    window.Song.Channel(0).SampleFile = "/gone/SearchFolderRim.wav";
    const std::string song = (songs + "/moved.qxp").toStdString();
    ASSERT_TRUE(window.SaveProjectAs(song));
    // Opening the saved project rewrites the missing sample's path to the copy found through the
    // search folder.
    ASSERT_TRUE(window.OpenProject(song, false));
    EXPECT_EQ(window.Song.Channel(0).SampleFile, sample.toStdString());
    window.Song.Modified = false;
}

// Blanks and commas both separate items outside quotes, a doubled quote inside quotes is one
// quote, an empty field gives an empty item even at the end, and an unterminated quote runs to the
// end of the text.
TEST(CommaTextTest, SplitsAndJoinsRows) {
    struct TCase {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"", {}},
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},  // blanks separate outside quotes
        {"\"a b\",\"c,d\"", {"a b", "c,d"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,,b,", {"a", "", "b", ""}},
        {"\"unterminated", {"unterminated"}},
    };
    for (const TCase& c : cases) EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
    const std::vector<std::string> row = {"/my folder", "", "x\"y", "plain"};
    // Joining then splitting gives the row back, empty items and quotes included.
    EXPECT_EQ(SplitCommaText(JoinCommaText(row)), row);
}

// Bit 1 adds the samples folder and bit 2 the sample file, in that order, and bit 2 adds nothing
// when there is no sample file; a tool named quickwell in any letter case gets /T and /SUBDIR
// before the others.
TEST(ToolArgumentsTest, FollowTheFlagBits) {
    struct TCase {
        std::string name;
        int params;
        std::string sampleFile;
        std::vector<std::string> expected;
    } cases[] = {
        {"Editor", 0, "/s/kick.wav", {}},
        {"Editor", 1, "/s/kick.wav", {"/samples"}},
        {"Editor", 2, "/s/kick.wav", {"/s/kick.wav"}},
        {"Editor", 3, "/s/a b.wav", {"/samples", "/s/a b.wav"}},  // a blank stays inside one argument
        {"Editor", 2, "", {}},
        {"Editor", 8 | 16, "/s/kick.wav", {}},  // start-up and window bits add nothing
        {"quickWELL", 0, "", {"/T", "/SUBDIR"}},
        {"Quickwell", 3, "/s/k.wav", {"/T", "/SUBDIR", "/samples", "/s/k.wav"}},
    };
    for (const TCase& c : cases) {
        TTool tool{c.name, "/bin/tool", c.params};
        EXPECT_EQ(ToolArguments(tool, "/samples", c.sampleFile), c.expected) << c.name << " " << c.params;
    }
}

} // namespace
} // namespace pulsaro
