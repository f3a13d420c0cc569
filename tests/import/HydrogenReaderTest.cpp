// Reading Hydrogen kits and songs: every installed kit with all its samples, the old and the new
// layout, kit archives (a real one, and hostile ones that must not write anything), a demo song
// note by note, every demo song's samples, and broken or extreme input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "../support/TempDir.h"
#include "import/HydrogenFormat.h"
#include "platform/Texts.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

const fs::path kHydrogen = PULSARO_HYDROGEN_DIR;
const fs::path kKits = kHydrogen / "drumkits";

// Reads the whole file as bytes; a file that cannot be opened yields an empty string rather than
// an error, so a missing drumkit.xml shows up as a count of zero.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts matches, restarting one character after each one, so overlapping matches count too.
// Searching "<instrument>" with its closing bracket leaves "<instrumentList>" and any instrument
// tag with attributes out of the count.
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Runs a shell command through the system shell and fails the check unless it exits with 0;
// callers wrap paths in single quotes themselves.
void Shell(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A tar archive written byte by byte, so that entries no tar program would make (climbing
// names, links, devices, sizes it does not hold) can be tried.
struct TTarBuilder {
    // The archive built so far, always a whole number of 512-byte blocks; Save adds the end
    // marker.
    std::string Bytes;

    // Appends one ustar entry: a 512-byte header, then the data padded to a block. A declaredSize
    // that is not negative goes into the header in place of the data length, so an entry can claim
    // far more than it holds; the data itself is written as given either way.
    TTarBuilder& Add(const std::string& name, char type, const std::string& data = "",
                     const std::string& link = "", long long declaredSize = -1) {
        std::string header(512, '\0');
        // Copies text into the header at a fixed offset, cut to the field width; a shorter text
        // leaves the rest of the field as the zeros it started with, which ends the string.
        auto put = [&header](size_t at, size_t width, const std::string& text) {
            header.replace(at, std::min(width, text.size()), text.substr(0, width));
        };
        // Writes a number as zero-padded octal in width - 1 digits, keeping the field's last byte
        // as its zero terminator. For the 12-byte size field and 2ll << 30 (2147483648) that is
        // 20000000000, exactly 11 digits.
        auto octal = [&put](size_t at, size_t width, long long value) {
            char field[32];
            std::snprintf(field, sizeof field, "%0*llo", static_cast<int>(width - 1), value);
            put(at, width - 1, field);
        };
        // Offsets follow the ustar header: name 0, mode 100, owner 108, group 116, size 124,
        // modification time 136, checksum 148, type 156, link target 157, magic 257, version 263.
        put(0, 100, name);
        // The mode with its file-type bits, as some writers store it: the type flag alone must decide.
        octal(100, 8, type == '5' ? 040755 : 0100644);
        octal(108, 8, 0);
        octal(116, 8, 0);
        octal(124, 12, declaredSize >= 0 ? declaredSize : static_cast<long long>(data.size()));
        octal(136, 12, 0);
        header[156] = type;
        put(157, 100, link);
        put(257, 6, "ustar");
        put(263, 2, "00");
        // The checksum is the byte sum of the header with its own eight bytes counted as spaces,
        // so they are filled with spaces before summing.
        header.replace(148, 8, 8, ' ');
        unsigned sum = 0;
        for (unsigned char c : header)
            sum += c;
        char checksum[8];
        std::snprintf(checksum, sizeof checksum, "%06o", sum);
        // Six octal digits and a zero byte, leaving the space at offset 155 from the summing step
        // in place.
        header.replace(148, 7, std::string(checksum, 6) + '\0');
        Bytes += header;
        Bytes += data;
        // Pads the data to the next block: the 7 bytes of "payload" get 505 zeros, and empty data
        // gets none, since (512 - 0) % 512 is 0.
        Bytes.append((512 - data.size() % 512) % 512, '\0');
        return *this;
    }
    void Save(const fs::path& file) const {
        std::ofstream out(file, std::ios::binary);
        // Two zero blocks mark the end of a tar archive.
        out << Bytes << std::string(1024, '\0');
    }
};

// Everything below `folder`, as paths relative to it.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    // Walks the tree without following links to folders, so a link counts as one name and its
    // target's content is not listed; the folder must exist or the iterator throws.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// First instrument whose Id matches, or nullptr; the pointer points into the vector and is only
// good while the vector is unchanged. Matching by Id rather than by position matters because ids
// need not equal places in the list.
const THydrogenInstrument* ById(const std::vector<THydrogenInstrument>& instruments, int id) {
    for (const auto& instrument : instruments)
        if (instrument.Id == id) return &instrument;
    return nullptr;
}

} // namespace

// Every installed kit: one instrument per <instrument> of its file, and every instrument with
// layers plays an existing sample of its folder. One kit names samples it does not ship.
TEST(HydrogenKitReader, EveryInstalledKitFindsItsSamples) {
    // Kits allowed to leave instruments that have layers but no found sample, by folder name with
    // how many; every other kit must have none.
    const std::map<std::string, int> withoutSample = {{"Millo_MultiLayered2", 17}};
    int kits = 0;
    for (const auto& entry : fs::directory_iterator(kKits)) {
        const std::string folderName = entry.path().filename().string();
        SCOPED_TRACE(folderName);
        THydrogenKit kit;
        std::string why;
        // A kit folder is passed here rather than its drumkit.xml, and no temporary folder, since
        // nothing is unpacked.
        ASSERT_TRUE(LoadHydrogenKit(entry.path().string(), "", kit, &why)) << why;
        ++kits;
        EXPECT_FALSE(kit.Name.empty());
        EXPECT_EQ(fs::path(kit.Folder), entry.path());
        EXPECT_EQ(static_cast<int>(kit.Instruments.size()),
                  Count(Slurp(entry.path() / "drumkit.xml"), "<instrument>"));
        int missing = 0;
        for (const auto& instrument : kit.Instruments) {
            // An instrument without layers has no sample to find, so SampleFile must stay empty.
            if (instrument.Layers.empty()) {
                EXPECT_EQ(instrument.SampleFile, "") << instrument.Name;
                continue;
            }
            if (instrument.SampleFile.empty()) {
                ++missing;
                // Truly absent: none of its layers' files is in the folder.
                for (const auto& layer : instrument.Layers)
                    EXPECT_FALSE(fs::exists(entry.path() / layer.File)) << layer.File;
                continue;
            }
            // A found sample is a full path to a regular file lying directly in the kit's folder.
            EXPECT_TRUE(fs::is_regular_file(instrument.SampleFile)) << instrument.SampleFile;
            EXPECT_EQ(fs::path(instrument.SampleFile).parent_path(), entry.path());
        }
        const auto expected = withoutSample.find(folderName);
        EXPECT_EQ(missing, expected == withoutSample.end() ? 0 : expected->second);
    }
    // A floor on the number of kits, so the loop cannot pass by finding none.
    EXPECT_GE(kits, 16);
}

// The same fields from both layouts: pan from the pair of channel gains or from -1..1, layers
// right under the instrument, as a single <filename>, or in the first component.
TEST(HydrogenKitReader, OldAndNewLayouts) {
    // One expected instrument per row: Index is its position in the kit's list and is also
    // expected as its Id.
    struct TRow {
        const char* Kit;
        int Index;
        const char* Name;
        float Pan;
        size_t Layers;
        int MuteGroup;
        int MidiNote;
        float Gain;
        const char* Sample; // the layer covering velocity 0.8
    } rows[] = {
        {"ForzeeStereo", 9, "Hi-Hat Closed (Paiste Alpha Metal edge 14\")", -0.5f, 5, -1, 42, 0.5f,
         "HiHatClosed-3.wav"},
        {"ForzeeStereo", 1, "Tom Low (Tama Superstar 16\")", 0.6f, 5, -1, 41, 1.25f, "TomLow-3.wav"},
        {"VariBreaks", 9, "VariBreaks Hat 1 Cl", 0.f, 1, 0, 36, 1.f, "VP Hat 1 Cl.flac"},
        {"HardElectro1", 7, "Closed HH 2", 0.2f, 1, -1, 36, 1.f, "Hard_CHH_01.flac"},
        {"GMRockKit", 0, "Kick", 0.f, 5, -1, 36, 1.f, "Kick-Hard.wav"},
        {"GMRockKit", 6, "Hat Closed", -0.52f, 5, -1, 42, 1.f, "HatClosed-Hardest.wav"},
        {"TR808EmulationKit", 5, "Tom Low", -0.48f, 1, -1, 43, 1.f, "808_Tom_Low.flac"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.Kit) + " #" + std::to_string(row.Index));
        THydrogenKit kit;
        // Loaded by the path of drumkit.xml here and by the folder further down; both forms are
        // accepted.
        ASSERT_TRUE(LoadHydrogenKit((kKits / row.Kit / "drumkit.xml").string(), "", kit, nullptr));
        ASSERT_LT(static_cast<size_t>(row.Index), kit.Instruments.size());
        const THydrogenInstrument& instrument = kit.Instruments[static_cast<size_t>(row.Index)];
        EXPECT_EQ(instrument.Name, row.Name);
        EXPECT_EQ(instrument.Id, row.Index);
        EXPECT_NEAR(instrument.Pan, row.Pan, 1e-5);
        EXPECT_EQ(instrument.Layers.size(), row.Layers);
        EXPECT_EQ(instrument.MuteGroup, row.MuteGroup);
        EXPECT_EQ(instrument.MidiNote, row.MidiNote);
        EXPECT_FLOAT_EQ(instrument.Gain, row.Gain);
        EXPECT_EQ(instrument.ComponentCount, 1);
        // SampleFile is the kit folder joined with the file name of the layer whose range holds
        // 0.8.
        EXPECT_EQ(instrument.SampleFile, (kKits / row.Kit / row.Sample).string());
    }
    // Layer ranges and the files they resolve to, in the newer layout.
    THydrogenKit rock;
    ASSERT_TRUE(LoadHydrogenKit((kKits / "GMRockKit").string(), "", rock, nullptr));
    // The kick has five layers: the first starts at velocity 0 and the last ends at 1, and each
    // File is already joined with the kit folder.
    const auto& kick = rock.Instruments[0].Layers;
    EXPECT_EQ(kick[0].File, (kKits / "GMRockKit/Kick-Softest.wav").string());
    EXPECT_FLOAT_EQ(kick[0].Min, 0.f);
    EXPECT_FLOAT_EQ(kick[0].Max, 0.202899f);
    EXPECT_FLOAT_EQ(kick[4].Min, 0.865942f);
    EXPECT_FLOAT_EQ(kick[4].Max, 1.f);
}

// A hand-written kit in the newer layout: namespace prefixes, several components (the first one's
// layers), the flags a single-sample channel cannot carry, an absolute sample path that moved.
TEST(HydrogenKitReader, ComponentsFlagsAndPrefixes) {
    TTempDir dir;
    std::ofstream(dir / "a.wav") << "x";
    std::ofstream(dir / "b.wav") << "x";
    // Values chosen to be bent: "0,5" with a decimal comma, "TRUE" in capitals, pan -2 beyond -1,
    // MIDI note 200 beyond 127, a layer whose min 0.9 exceeds its max 0.5, and an absolute
    // filename in a folder that does not exist while a.wav sits in dir.
    const std::string xml = R"(<?xml version="1.0"?>
<h2:drumkit_info xmlns:h2="http://www.hydrogen-music.org/drumkit">
 <h2:name>Prefixed</h2:name>
 <h2:instrumentList>
  <h2:instrument>
   <h2:id>7</h2:id><h2:name>Two parts</h2:name><h2:volume>0,5</h2:volume><h2:isMuted>TRUE</h2:isMuted>
   <h2:pan>-2</h2:pan><h2:pitchOffset>-3.5</h2:pitchOffset><h2:randomPitchFactor>0.1</h2:randomPitchFactor>
   <h2:filterActive>true</h2:filterActive><h2:muteGroup>3</h2:muteGroup><h2:midiOutNote>200</h2:midiOutNote>
   <h2:FX3Level>0.25</h2:FX3Level>
   <h2:instrumentComponent><h2:component_id>0</h2:component_id>
    <h2:layer><h2:filename>/gone/elsewhere/a.wav</h2:filename><h2:min>0.9</h2:min><h2:max>0.5</h2:max><h2:pitch>2</h2:pitch></h2:layer>
   </h2:instrumentComponent>
   <h2:instrumentComponent><h2:component_id>1</h2:component_id>
    <h2:layer><h2:filename>b.wav</h2:filename></h2:layer>
   </h2:instrumentComponent>
  </h2:instrument>
  <h2:instrument><h2:name>Plain</h2:name></h2:instrument>
 </h2:instrumentList>
</h2:drumkit_info>)";
    THydrogenKit kit;
    // Reads kit text directly; the second argument is the folder in which relative and moved
    // sample names are looked up.
    ASSERT_TRUE(ReadHydrogenKitXml(xml, dir.Path.string(), kit, nullptr));
    EXPECT_EQ(kit.Name, "Prefixed");
    ASSERT_EQ(kit.Instruments.size(), 2u);
    const THydrogenInstrument& two = kit.Instruments[0];
    EXPECT_EQ(two.Id, 7);
    EXPECT_FLOAT_EQ(two.Volume, 0.5f);
    EXPECT_TRUE(two.Muted);
    // A pan of -2 is clamped to -1, not refused.
    EXPECT_FLOAT_EQ(two.Pan, -1.f);
    EXPECT_FLOAT_EQ(two.PitchOffset, -3.5f);
    EXPECT_EQ(two.MuteGroup, 3);
    // 200 is clamped to the highest MIDI note, 127.
    EXPECT_EQ(two.MidiNote, 127);
    // Both components are counted, but only the first one's single layer is kept; b.wav of the
    // second never becomes a layer.
    EXPECT_EQ(two.ComponentCount, 2);
    EXPECT_TRUE(two.RandomPitch);
    EXPECT_TRUE(two.FilterActive);
    // Set by the FX3Level send level given on the instrument.
    EXPECT_TRUE(two.HasEffectSends);
    ASSERT_EQ(two.Layers.size(), 1u);
    // Min and max come back swapped, so the range runs from 0.5 to 0.9.
    EXPECT_FLOAT_EQ(two.Layers[0].Min, 0.5f);
    EXPECT_FLOAT_EQ(two.Layers[0].Max, 0.9f);
    EXPECT_FLOAT_EQ(two.Layers[0].Pitch, 2.f);
    // /gone/elsewhere/a.wav does not exist, so the bare name a.wav is found in the kit folder
    // instead.
    EXPECT_EQ(two.SampleFile, dir / "a.wav");
    // Defaults where the file says nothing; the id is the instrument's place in the list.
    const THydrogenInstrument& plain = kit.Instruments[1];
    EXPECT_EQ(plain.Id, 1);
    EXPECT_FLOAT_EQ(plain.Volume, 1.f);
    EXPECT_EQ(plain.MuteGroup, -1);
    EXPECT_EQ(plain.MidiNote, 36);
    EXPECT_FALSE(plain.Muted || plain.RandomPitch || plain.FilterActive || plain.HasEffectSends);
    EXPECT_EQ(plain.SampleFile, "");
}

// The user's kit folders come first, a kit name found twice keeps the user's, each folder once.
TEST(HydrogenKitReader, InstalledKitsAndTheirFolders) {
    TTempDir dir;
    // User kits are looked for under HOME's .hydrogen/data/drumkits; MyRock declares the name
    // GMRockKit so that it clashes with the installed kit, and NotAKit has no drumkit.xml.
    const fs::path userKits = dir.Path / "home/.hydrogen/data/drumkits";
    fs::create_directories(userKits / "MyRock");
    std::ofstream(userKits / "MyRock/drumkit.xml") << "<drumkit_info><name>GMRockKit</name></drumkit_info>";
    fs::create_directories(userKits / "NotAKit");
    fs::create_directories(dir.Path / "data/hydrogen/data");
    // The XDG data folder reaches the installed kits through a link, a second path to a folder
    // that is also found another way.
    fs::create_directory_symlink(kKits, dir.Path / "data/hydrogen/data/drumkits");

    struct TSaved {
        const char* Name;
        std::string Value;
        bool Set;
    } saved[] = {{"HOME", "", false}, {"XDG_DATA_HOME", "", false}, {"XDG_DATA_DIRS", "", false}};
    for (auto& s : saved)
        if (const char* v = std::getenv(s.Name)) s.Value = v, s.Set = true;
    setenv("HOME", (dir.Path / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    // The relative entry in XDG_DATA_DIRS is skipped; only the absolute temporary data folder
    // counts.
    setenv("XDG_DATA_DIRS", ("relative/ignored:" + (dir.Path / "data").string()).c_str(), 1);

    // Both calls run while the environment is changed; it is restored before any ASSERT can return
    // early and leave the variables altered for later tests.
    const auto folders = HydrogenKitFolders();
    const auto kits = InstalledHydrogenKits();
    for (auto& s : saved) {
        if (s.Set)
            setenv(s.Name, s.Value.c_str(), 1);
        else
            unsetenv(s.Name);
    }

    // The symbolic link and /usr/share name the same folder: listed once, under the first name.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], userKits.string());
    EXPECT_EQ(fs::canonical(folders[1]), fs::canonical(kKits));
    ASSERT_FALSE(kits.empty());
    // Sorted by kit name; a failing emplace below would show a name listed twice.
    EXPECT_TRUE(std::is_sorted(kits.begin(), kits.end(),
                               [](const auto& a, const auto& b) { return a.Name < b.Name; }));
    std::map<std::string, std::string> byName;
    for (const auto& kit : kits)
        EXPECT_TRUE(byName.emplace(kit.Name, kit.Path).second) << kit.Name;
    // The user's MyRock takes the name GMRockKit from the installed kit, and its entry gives the
    // path of its drumkit.xml.
    EXPECT_EQ(byName["GMRockKit"], (userKits / "MyRock/drumkit.xml").string());
    // Listed by its own name, not its folder's.
    EXPECT_TRUE(byName.count("Forzee Stereo Drumkit"));
    EXPECT_FALSE(byName.count("ForzeeStereo"));
    // A folder without drumkit.xml is not a kit.
    EXPECT_FALSE(byName.count("NotAKit"));
}

// A .h2drumkit packed with tar (gzip, bzip2 or plain) from a real kit folder: unpacked into the temporary
// folder (what was there before goes), the kit found one folder down, its samples in the unpacked copy.
TEST(HydrogenArchive, RealKitArchiveLoads) {
    TTempDir dir;
    const std::string archive = dir / "808.h2drumkit";
    const fs::path temp = dir.Path / "unpacked";
    // czf packs with gzip, cjf with bzip2, cf without compression; each pass overwrites the same
    // archive. With -C, TR808EmulationKit becomes the archive's top folder, so the kit lies one
    // folder below the unpacked root.
    for (const char* pack : {"czf", "cjf", "cf"}) {
        SCOPED_TRACE(pack);
        Shell("tar " + std::string(pack) + " '" + archive + "' -C '" + kKits.string() +
              "' TR808EmulationKit");
        fs::create_directories(temp);
        // A file placed in the temporary folder before each load must be gone afterwards, showing
        // the folder is emptied before unpacking.
        std::ofstream(temp / "stale.txt") << "old";

        THydrogenKit kit;
        std::string why;
        // The second argument is the temporary folder to unpack into.
        ASSERT_TRUE(LoadHydrogenKit(archive, temp.string(), kit, &why)) << why;
        EXPECT_EQ(kit.Name, "TR808EmulationKit");
        EXPECT_EQ(fs::path(kit.Folder), temp / "TR808EmulationKit");
        EXPECT_FALSE(fs::exists(temp / "stale.txt"));
        ASSERT_EQ(kit.Instruments.size(), 16u);
        for (const auto& instrument : kit.Instruments) {
            EXPECT_EQ(fs::path(instrument.SampleFile).parent_path(), temp / "TR808EmulationKit")
                << instrument.Name;
            // Each unpacked sample has the size of the installed file with the same name, so it
            // was unpacked whole.
            EXPECT_EQ(
                fs::file_size(instrument.SampleFile),
                fs::file_size(kKits / "TR808EmulationKit" / fs::path(instrument.SampleFile).filename()));
        }
    }
    // No temporary folder, no unpacking; nothing to load where there is no kit.
    fs::create_directories(dir.Path / "empty");
    // The archive with no temporary folder, a folder without drumkit.xml, and a path that does not
    // exist all fail and give a reason.
    for (const std::string& path : {archive, dir / "empty", dir / "missing"}) {
        THydrogenKit kit;
        std::string why;
        EXPECT_FALSE(LoadHydrogenKit(path, "", kit, &why)) << path;
        EXPECT_FALSE(why.empty()) << path;
    }
}

// One bad entry refuses the whole archive before anything is written, inside or outside.
TEST(HydrogenArchive, HostileEntriesWriteNothing) {
    TTempDir dir;
    const fs::path outside = dir.Path / "outside";
    fs::create_directories(outside);
    // What names the case; Name, Type and Link go into the one bad entry. Type is the ustar flag:
    // '0' file, '1' hard link, '2' symbolic link, '3' character device, '5' folder, '6' pipe.
    struct TRow {
        const char* What;
        std::string Name;
        char Type;
        std::string Link;
    } rows[] = {
        {"climbing", "../evil", '0', ""},
        {"climbing later", "kit/../../evil", '0', ""},
        {"climbing folder", "kit/../../evil/", '5', ""},
        {"absolute", (outside / "evil").string(), '0', ""},
        {"symbolic link", "kit/evil", '2', outside.string()},
        {"hard link", "kit/evil", '1', "/etc/passwd"},
        {"device", "kit/evil", '3', ""},
        {"pipe", "kit/evil", '6', ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.What);
        // Each case starts from a fresh empty folder, so leftovers of one case can neither hide
        // nor fake another.
        const fs::path folder = dir.Path / "folder";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path archive = dir.Path / "bad.tar";
        TTarBuilder tar;
        // A valid folder and drumkit.xml come before the bad entry and another file comes after
        // it: an empty folder afterwards shows that even the good entries before it were not
        // written.
        tar.Add("kit/", '5').Add("kit/drumkit.xml", '0', "<drumkit_info/>");
        // Only regular files carry data; links get only their target, devices and pipes nothing.
        tar.Add(row.Name, row.Type, row.Type == '0' ? "payload" : "", row.Link);
        tar.Add("kit/after.wav", '0', "after");
        tar.Save(archive);
        std::string why;
        EXPECT_FALSE(ExtractHydrogenArchive(archive.string(), folder.string(), &why));
        // Every kind of refusal here, devices and pipes included, reports the same "outside its
        // folder" text.
        EXPECT_NE(why.find("outside its folder"), std::string::npos) << why;
        EXPECT_TRUE(Listing(folder).empty());
        EXPECT_TRUE(Listing(outside).empty());
        // Both climbing names resolve from dir/folder to dir/evil, so that path is checked as
        // well.
        EXPECT_FALSE(fs::exists(dir.Path / "evil"));
    }
    // A link already in the folder is not followed either.
    const fs::path folder = dir.Path / "linked";
    fs::create_directories(folder);
    // folder/kit is a link to outside; writing kit/drumkit.xml through it would put the file into
    // outside.
    fs::create_directory_symlink(outside, folder / "kit");
    TTarBuilder tar;
    tar.Add("kit/drumkit.xml", '0', "<drumkit_info/>").Save(dir.Path / "plain.tar");
    std::string why;
    EXPECT_FALSE(ExtractHydrogenArchive((dir.Path / "plain.tar").string(), folder.string(), &why));
    EXPECT_TRUE(Listing(outside).empty());
}

// Sizes: a declared size beyond the unpacking limit and a bomb of zeros are refused unread; an
// archive that is no tar at all fails with a message.
TEST(HydrogenArchive, SizeLimitsAndGarbage) {
    TTempDir dir;
    const fs::path folder = dir.Path / "folder";
    fs::create_directories(folder);
    std::string why;

    TTarBuilder huge;
    // Declares 2ll << 30 bytes, 2048 MB, while holding no data, so the refusal has to come from
    // the header alone.
    huge.Add("kit/huge.wav", '0', "", "", 2ll << 30);
    huge.Save(dir.Path / "huge.tar");
    EXPECT_FALSE(ExtractHydrogenArchive(dir / "huge.tar", folder.string(), &why));
    // The message is passed through FilledText before the search.
    EXPECT_NE(FilledText(why).find("would unpack to 1024 MB"), std::string::npos) << why;

    {
        std::ofstream zeros(dir / "zeros.wav", std::ios::binary);
        // 20 << 20 is 20971520 bytes, 20 MB of zeros, which gzip packs into a small archive; the
        // refusal has to be based on the unpacked size, not on the archive's.
        zeros << std::string(20 << 20, '\0');
    }
    Shell("tar czf '" + (dir / "bomb.h2drumkit") + "' -C '" + dir.Path.string() + "' zeros.wav");
    EXPECT_FALSE(ExtractHydrogenArchive(dir / "bomb.h2drumkit", folder.string(), &why));
    EXPECT_NE(FilledText(why).find("would unpack to 20 MB"), std::string::npos) << why;

    std::ofstream(dir / "text.h2drumkit") << "this is not an archive";
    // Cleared so the check below sees only this call's message.
    why.clear();
    EXPECT_FALSE(ExtractHydrogenArchive(dir / "text.h2drumkit", folder.string(), &why));
    EXPECT_FALSE(why.empty());
    // None of the three refused archives left anything in the folder.
    EXPECT_TRUE(Listing(folder).empty());
}

// A demo song against its own XML, read here independently: the first pattern note by note, the
// sequence by pattern name, the song's settings.
TEST(HydrogenSongReader, DemoSongMatchesItsFile) {
    const fs::path file = kHydrogen / "demo_songs/GM_kit_demo1.h2song";
    THydrogenSong song;
    std::string why;
    // The song's own folder is passed, where samples named beside the song are looked for.
    ASSERT_TRUE(ReadHydrogenSongXml(Slurp(file), file.parent_path().string(), song, &why)) << why;
    EXPECT_EQ(song.Name, "GM kit demo #1");
    EXPECT_FLOAT_EQ(song.Bpm, 115.f);
    EXPECT_FLOAT_EQ(song.Volume, 0.5f);
    EXPECT_FLOAT_EQ(song.HumanizeTime, 0.14f);
    EXPECT_FLOAT_EQ(song.HumanizeVelocity, 0.26f);
    EXPECT_FLOAT_EQ(song.SwingFactor, 0.f);
    EXPECT_EQ(song.Instruments.size(), 18u);

    // The file is parsed a second time with pugixml, so the expected values come from the file
    // rather than from the reader under test.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(file.c_str()));
    const pugi::xml_node root = document.child("song");
    const pugi::xml_node first = root.child("patternList").child("pattern");
    ASSERT_FALSE(song.Patterns.empty());
    const THydrogenPattern& pattern = song.Patterns[0];
    EXPECT_EQ(pattern.Name, first.child_value("name"));
    EXPECT_EQ(pattern.Size, first.child("size").text().as_int());
    EXPECT_EQ(pattern.Denominator, first.child("denominator").text().as_int());
    size_t index = 0;
    // Notes are expected in file order, one read note per <note>; a file note without a
    // counterpart fails the ASSERT below.
    for (const pugi::xml_node& note : first.child("noteList").children("note")) {
        SCOPED_TRACE("note " + std::to_string(index));
        ASSERT_LT(index, pattern.Notes.size());
        const THydrogenNote& read = pattern.Notes[index++];
        EXPECT_EQ(read.Position, note.child("position").text().as_int());
        EXPECT_EQ(read.Instrument, note.child("instrument").text().as_int());
        EXPECT_FLOAT_EQ(read.Velocity, note.child("velocity").text().as_float());
        EXPECT_FLOAT_EQ(read.Pan, note.child("pan").text().as_float());
        EXPECT_FLOAT_EQ(read.LeadLag, note.child("leadlag").text().as_float());
        EXPECT_FLOAT_EQ(read.Probability, note.child("probability").text().as_float());
        EXPECT_EQ(read.Length, note.child("length").text().as_int());
        EXPECT_EQ(read.NoteOff, note.child("note_off").text().as_bool());
        // Every note of this pattern has key C0, so its pitch gets no key offset and compares
        // directly with <pitch>.
        EXPECT_STREQ(note.child_value("key"), "C0");
        EXPECT_FLOAT_EQ(read.Pitch, note.child("pitch").text().as_float());
        // Each note refers to an instrument the song has, by id.
        EXPECT_NE(ById(song.Instruments, read.Instrument), nullptr);
    }
    EXPECT_EQ(index, pattern.Notes.size());
    // More than 10 notes, so the loop above really compared something.
    EXPECT_GT(index, 10u);

    // The reader keeps the sequence as indices into Patterns; mapping them back to names lets them
    // be compared with the file's patternID texts. at() throws on an index out of range, failing
    // the test instead of reading past the end.
    std::vector<std::vector<std::string>> expected, got;
    for (const pugi::xml_node& group : root.child("patternSequence").children("group")) {
        expected.emplace_back();
        for (const pugi::xml_node& id : group.children("patternID"))
            expected.back().push_back(id.child_value());
    }
    for (const auto& group : song.Sequence) {
        got.emplace_back();
        for (int i : group)
            got.back().push_back(song.Patterns.at(static_cast<size_t>(i)).Name);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), 11u);
}

// Every demo song reads without a problem, the samples of its instruments found in the installed
// kit they name.
TEST(HydrogenSongReader, EveryDemoSongFindsItsSamples) {
    int songs = 0;
    for (const auto& entry : fs::directory_iterator(kHydrogen / "demo_songs")) {
        SCOPED_TRACE(entry.path().filename().string());
        THydrogenSong song;
        std::string why;
        ASSERT_TRUE(ReadHydrogenSongXml(Slurp(entry.path()), entry.path().parent_path().string(), song, &why))
            << why;
        ++songs;
        // The text after << is only built when the check fails, that is, only when Problems has an
        // entry for front() to return.
        EXPECT_TRUE(song.Problems.empty()) << song.Problems.front();
        EXPECT_FALSE(song.Patterns.empty());
        EXPECT_FALSE(song.Sequence.empty());
        // The GM kit songs hold two instruments saved without samples (no note plays them).
        for (const auto& instrument : song.Instruments) {
            if (instrument.Layers.empty()) continue;
            EXPECT_TRUE(fs::is_regular_file(instrument.SampleFile)) << instrument.Name;
            // The sample's folder lies directly under the installed kits folder, the kit the song
            // names.
            EXPECT_EQ(fs::path(instrument.SampleFile).parent_path().parent_path(), kKits)
                << instrument.SampleFile;
        }
        for (const auto& pattern : song.Patterns)
            for (const auto& note : pattern.Notes) {
                // Positions stay below the pattern size and each note's instrument exists by id.
                EXPECT_LT(note.Position, pattern.Size);
                EXPECT_NE(ById(song.Instruments, note.Instrument), nullptr);
            }
    }
    // The exact number of installed demo songs; a song added or removed changes it.
    EXPECT_EQ(songs, 7);
}

// What the demo songs do not show: old channel-gain pans on notes, note keys, notes that never
// play, samples found by an old absolute path, next to the song or not at all, and a sequence
// naming a pattern the song lacks.
TEST(HydrogenSongReader, OlderFormsAndProblems) {
    TTempDir dir;
    std::ofstream(dir / "local.wav") << "x";
    // Instrument 0 names its kit and an absolute path from another home; instrument 1 names no
    // kit, only a path whose folder is an installed kit's name; instrument 2's sample is in
    // neither place; instrument 3's sample lies beside the song. The tempo uses a decimal comma.
    const std::string xml = R"(<song>
 <name>Forms</name><bpm>93,5</bpm>
 <instrumentList>
  <instrument><id>0</id><name>Moved kick</name><drumkit>GMRockKit</drumkit>
   <layer><filename>/home/someone/.hydrogen/data/drumkits/GMRockKit/Kick-Hard.wav</filename></layer></instrument>
  <instrument><id>1</id><name>Path only</name>
   <layer><filename>/old/place/TR808EmulationKit/808_Clap.flac</filename></layer></instrument>
  <instrument><id>2</id><name>Lost</name><drumkit>GMRockKit</drumkit>
   <instrumentComponent><layer><filename>missing.wav</filename></layer></instrumentComponent></instrument>
  <instrument><id>3</id><name>Beside</name>
   <instrumentComponent><layer><filename>local.wav</filename></layer></instrumentComponent></instrument>
 </instrumentList>
 <patternList>
  <pattern><name>A</name><size>96</size><noteList>
   <note><position>0</position><instrument>0</instrument><key>C0</key><pan_L>0.5</pan_L><pan_R>0.25</pan_R></note>
   <note><position>1</position><instrument>0</instrument><key>D#1</key><pitch>0.5</pitch></note>
   <note><position>2</position><instrument>0</instrument><key>Cs2</key></note>
   <note><position>3</position><instrument>0</instrument><key>A-1</key></note>
   <note><position>4</position><instrument>0</instrument><key>Bb0</key></note>
   <note><position>5</position><instrument>0</instrument><key>H7</key><pitch>-1</pitch></note>
   <note><position>95</position><instrument>3</instrument><note_off>true</note_off><length>12</length></note>
   <note><position>96</position><instrument>0</instrument></note>
   <note><position>7</position></note>
  </noteList></pattern>
  <pattern><name>B</name></pattern>
 </patternList>
 <patternSequence>
  <group><patternID>A</patternID><patternID>B</patternID></group>
  <group><patternID>Ghost</patternID></group>
  <group><patternID>B</patternID><patternID>Ghost</patternID></group>
 </patternSequence>
</song>)";
    THydrogenSong song;
    ASSERT_TRUE(ReadHydrogenSongXml(xml, dir.Path.string(), song, nullptr));
    EXPECT_FLOAT_EQ(song.Bpm, 93.5f);
    ASSERT_EQ(song.Instruments.size(), 4u);
    // Found in the installed kit named by <drumkit>, not at the stored absolute path.
    EXPECT_EQ(song.Instruments[0].SampleFile, (kKits / "GMRockKit/Kick-Hard.wav").string());
    // With no <drumkit>, the folder name in the old path leads to the installed kit.
    EXPECT_EQ(song.Instruments[1].SampleFile, (kKits / "TR808EmulationKit/808_Clap.flac").string());
    // Found nowhere: empty, and reported as the first problem below.
    EXPECT_EQ(song.Instruments[2].SampleFile, "");
    // The bare name is found in the folder passed with the song.
    EXPECT_EQ(song.Instruments[3].SampleFile, dir / "local.wav");

    ASSERT_EQ(song.Patterns.size(), 2u);
    const auto& notes = song.Patterns[0].Notes;
    // Nine notes in the file, seven kept: position 96 is not below the size 96, and the note at 7
    // has no instrument.
    ASSERT_EQ(notes.size(), 7u);
    // pan_L 0.5 against pan_R 0.25, the left twice the right, reads as -0.5.
    EXPECT_FLOAT_EQ(notes[0].Pan, -0.5f);
    // Key plus pitch, in semitones from C0: D#1 is 3 + 12 + 0.5 = 15.5, Cs2 is 1 + 24 = 25, A-1 is
    // 9 - 12 = -3, Bb0 is 10; H7 is no key, leaving its pitch -1; the last note has no key.
    const float pitches[] = {0.f, 15.5f, 25.f, -3.f, 10.f, -1.f, 0.f};
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_FLOAT_EQ(notes[i].Pitch, pitches[i]) << "note " << i;
    EXPECT_TRUE(notes[6].NoteOff);
    EXPECT_EQ(notes[6].Length, 12);
    EXPECT_EQ(notes[6].Instrument, 3);
    // A note without <velocity> gets 0.8.
    EXPECT_FLOAT_EQ(notes[1].Velocity, 0.8f);
    // Pattern B gives no size and gets 192.
    EXPECT_EQ(song.Patterns[1].Size, 192);

    // Unknown pattern names are dropped from their group; the group that held only Ghost stays,
    // empty, so every group keeps its place.
    EXPECT_EQ(song.Sequence, (std::vector<std::vector<int>>{{0, 1}, {}, {1}}));
    // Problems come in file order, and Ghost, named twice, is reported once.
    ASSERT_EQ(song.Problems.size(), 2u);
    EXPECT_NE(song.Problems[0].find("missing.wav"), std::string::npos);
    EXPECT_NE(song.Problems[1].find("Ghost"), std::string::npos);
}

// Broken files fail with a message or read what they can, in range; none crashes.
TEST(HydrogenReaders, BrokenInput) {
    // Real files cut short give XML that breaks off in the middle of the content.
    const std::string kitText = Slurp(kKits / "GMRockKit/drumkit.xml");
    const std::string songText = Slurp(kHydrogen / "demo_songs/TR808kit-demo.h2song");
    struct TRow {
        const char* What;
        std::string Text;
        bool Kit;
    } refused[] = {
        {"empty", "", true},
        {"not XML", "drumkit_info", true},
        {"truncated kit", kitText.substr(0, kitText.size() / 2), true},
        {"truncated song", songText.substr(0, songText.size() / 3), false},
        {"song as kit", songText, true},
        {"kit as song", kitText, false},
        {"unclosed root", "<song><name>x</name>", false},
    };
    // Each row must fail with a reason, through the kit reader or the song reader as Kit says;
    // "song as kit" and "kit as song" are well formed but have the wrong root.
    for (const TRow& row : refused) {
        SCOPED_TRACE(row.What);
        std::string why;
        THydrogenKit kit;
        THydrogenSong song;
        const bool read = row.Kit ? ReadHydrogenKitXml(row.Text, "/nowhere", kit, &why)
                                  : ReadHydrogenSongXml(row.Text, "/nowhere", song, &why);
        EXPECT_FALSE(read);
        EXPECT_FALSE(why.empty());
    }

    // Extreme and unreadable numbers: clamped, or the default kept.
    const std::string extreme = R"(<song><bpm>1e300</bpm><volume>nan</volume><swing_factor>-5</swing_factor>
 <humanize_time>inf</humanize_time>
 <instrumentList><instrument><id>99999999999</id><volume>1e9</volume><pan>nan</pan><midiOutNote>-4</midiOutNote>
  <muteGroup>-7</muteGroup><pitchOffset>-1e30</pitchOffset></instrument></instrumentList>
 <patternList><pattern><size>99999999999</size><denominator>0</denominator><noteList>
  <note><position>12287</position><instrument>99999999999</instrument><velocity>inf</velocity><pitch>1e9</pitch>
   <leadlag>7</leadlag><probability>-1</probability><length>-50</length></note>
  <note><position>1e12</position><instrument>0</instrument></note>
  <note><position>3</position><instrument>7abc</instrument></note>
 </noteList></pattern></patternList></song>)";
    // Every value is out of range or unreadable: 1e300, nan, inf, -5, an 11-digit id, a negative
    // note, a position of 1e12, an instrument "7abc".
    THydrogenSong song;
    // An empty folder: there are no samples to look for.
    ASSERT_TRUE(ReadHydrogenSongXml(extreme, "", song, nullptr));
    // 1e300 clamps to 400, a swing of -5 to 0, and an infinite humanize time to 0.
    EXPECT_FLOAT_EQ(song.Bpm, 400.f);
    // Volume nan leaves 1.
    EXPECT_FLOAT_EQ(song.Volume, 1.f);
    EXPECT_FLOAT_EQ(song.SwingFactor, 0.f);
    EXPECT_FLOAT_EQ(song.HumanizeTime, 0.f);
    ASSERT_EQ(song.Instruments.size(), 1u);
    const THydrogenInstrument& instrument = song.Instruments[0];
    // The 11-digit id is capped at 1000000.
    EXPECT_EQ(instrument.Id, 1000000);
    // An instrument volume of 1e9 clamps to 2, and pan nan gives 0.
    EXPECT_FLOAT_EQ(instrument.Volume, 2.f);
    EXPECT_FLOAT_EQ(instrument.Pan, 0.f);
    // MIDI note -4 clamps to 0, mute group -7 becomes -1, and a pitch offset of -1e30 clamps to
    // -60.
    EXPECT_EQ(instrument.MidiNote, 0);
    EXPECT_EQ(instrument.MuteGroup, -1);
    EXPECT_FLOAT_EQ(instrument.PitchOffset, -60.f);
    ASSERT_EQ(song.Patterns.size(), 1u);
    const THydrogenPattern& pattern = song.Patterns[0];
    // 99999999999 clamps to 192 * 64 = 12288 ticks, and a denominator of 0 becomes 1.
    EXPECT_EQ(pattern.Size, 192 * 64);
    EXPECT_EQ(pattern.Denominator, 1);
    // Of three notes only the first stays: 12287 is the last position below 12288, while the note
    // at 1e12 and the one whose instrument reads "7abc" are dropped.
    ASSERT_EQ(pattern.Notes.size(), 1u);
    const THydrogenNote& note = pattern.Notes[0];
    EXPECT_EQ(note.Position, 12287);
    // The note's 11-digit instrument is capped to the same 1000000 as the instrument's id, so the
    // two still match.
    EXPECT_EQ(note.Instrument, 1000000);
    // Velocity inf gives 0.8, pitch 1e9 gives 60, lead-lag 7 gives 1, probability -1 gives 0 and
    // length -50 gives -1.
    EXPECT_FLOAT_EQ(note.Velocity, 0.8f);
    EXPECT_FLOAT_EQ(note.Pitch, 60.f);
    EXPECT_FLOAT_EQ(note.LeadLag, 1.f);
    EXPECT_FLOAT_EQ(note.Probability, 0.f);
    EXPECT_EQ(note.Length, -1);

    // Counts are capped.
    std::string many = "<drumkit_info><instrumentList>";
    // 1500 instruments, more than the cap, so the kit comes back with 1000.
    for (int i = 0; i < 1500; ++i)
        many += "<instrument><id>" + std::to_string(i) + "</id></instrument>";
    many += "</instrumentList></drumkit_info>";
    THydrogenKit kit;
    ASSERT_TRUE(ReadHydrogenKitXml(many, "", kit, nullptr));
    EXPECT_EQ(kit.Instruments.size(), 1000u);
}
