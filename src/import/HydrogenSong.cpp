#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "import/HydrogenFormat.h"
#include "import/HydrogenXml.h"
#include "platform/Texts.h"

namespace fs = std::filesystem;

namespace pulsaro {

namespace {

using namespace hydrogen;

constexpr int kMaxNoteLength = 192 * 1000; // ticks
constexpr size_t kMaxProblems = 100;       // lines in the report; the rest are of the same kind

// The semitones of a note key: a letter C..B, an optional sharp ('#' or 's') or flat ('b'), and
// the octave ("C0" is the instrument's own pitch, "D#1" 15 semitones above it). 0 when the key
// is missing or unreadable.
int KeySemitones(const std::string& key) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (key.empty() || key[0] < 'A' || key[0] > 'G') return 0;
    int semitones = kLetters[key[0] - 'A'];
    size_t at = 1;
    if (at < key.size() && (key[at] == '#' || key[at] == 's')) {
        ++semitones;
        ++at;
    } else if (at < key.size() && key[at] == 'b') {
        --semitones;
        ++at;
    }
    const std::string octaveText = key.substr(at);
    if (octaveText.empty()) return semitones;
    int octave = 0;
    bool negative = false;
    size_t i = 0;
    if (octaveText[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i >= octaveText.size() || octaveText.size() - i > 2) return 0;
    for (; i < octaveText.size(); ++i) {
        if (octaveText[i] < '0' || octaveText[i] > '9') return 0;
        octave = octave * 10 + (octaveText[i] - '0');
    }
    octave = std::min(octave, 4);
    return semitones + (negative ? -octave : octave) * 12;
}

void AddProblem(THydrogenSong& song, std::string line) {
    if (song.Problems.size() < kMaxProblems) song.Problems.push_back(std::move(line));
}

// Reads the pattern's notes that fall inside it, counting them against `notesLeft`.
THydrogenPattern ReadPattern(const pugi::xml_node& node, int& notesLeft) {
    THydrogenPattern pattern;
    pattern.Name = Text(node, "name");
    pattern.Size = Integer(node, "size", 192, 1, kMaxTicks);
    pattern.Denominator = Integer(node, "denominator", 4, 1, 192);
    for (const pugi::xml_node& child : Child(node, "noteList").children()) {
        if (!IsElement(child, "note")) continue;
        if (notesLeft <= 0) break;
        THydrogenNote note;
        note.Instrument = Integer(child, "instrument", -1, -1, 1000000);
        note.Position = Integer(child, "position", -1, -1, kMaxTicks);
        // A note without an instrument or past the pattern's end never plays.
        if (note.Instrument < 0 || note.Position < 0 || note.Position >= pattern.Size) continue;
        note.Velocity = Number(child, "velocity", 0.8f, 0.f, 1.f);
        note.Pan = Pan(child);
        note.Pitch = std::clamp(Number(child, "pitch", 0.f, -kMaxPitch, kMaxPitch) +
                                    static_cast<float>(KeySemitones(Text(child, "key"))),
                                -kMaxPitch, kMaxPitch);
        note.LeadLag = Number(child, "leadlag", 0.f, -1.f, 1.f);
        note.Probability = Number(child, "probability", 1.f, 0.f, 1.f);
        note.Length = Integer(child, "length", -1, -1, kMaxNoteLength);
        note.NoteOff = Flag(child, "note_off", false);
        pattern.Notes.push_back(note);
        --notesLeft;
    }
    return pattern;
}

void ReadSequence(const pugi::xml_node& sequence, THydrogenSong& song) {
    std::map<std::string, int> byName;
    for (size_t i = 0; i < song.Patterns.size(); ++i)
        byName.emplace(song.Patterns[i].Name, static_cast<int>(i));
    std::set<std::string> unknown;
    int entriesLeft = kMaxSequenceEntries;
    auto add = [&](const pugi::xml_node& id, std::vector<int>& group) {
        if (--entriesLeft < 0) return;
        const std::string text = OwnText(id);
        const auto found = byName.find(text);
        if (found != byName.end()) {
            group.push_back(found->second);
        } else if (song.Problems.size() < kMaxProblems && unknown.insert(text).second) {
            AddProblem(song,
                       TextWithArgs(QT_TRANSLATE_NOOP(
                                        "Pulsaro", "The song's sequence names a pattern it doesn't hold: %1"),
                                    {text}));
        }
    };
    // Each <group> is one column of the song: the patterns that play together.
    for (const pugi::xml_node& child : sequence.children()) {
        if (child.type() != pugi::node_element) continue;
        if (--entriesLeft < 0) break;
        std::vector<int> group;
        if (IsElement(child, "group")) {
            for (const pugi::xml_node& id : child.children())
                if (IsElement(id, "patternID")) add(id, group);
        } else if (IsElement(child, "patternID")) {
            add(child, group);
        } else {
            continue;
        }
        song.Sequence.push_back(std::move(group));
    }
}

} // namespace

bool ReadHydrogenSongXml(const std::string& xml, const std::string& songFolder, THydrogenSong& song,
                         std::string* why) {
    song = THydrogenSong{};
    pugi::xml_document document;
    pugi::xml_node root;
    if (!ParseDocument(xml, "song", QT_TRANSLATE_NOOP("Pulsaro", "Error|The file is not a Hydrogen song."),
                       document, root, why))
        return false;
    song.Name = Text(root, "name");
    song.Author = Text(root, "author");
    song.Bpm = Number(root, "bpm", 120.f, 10.f, 400.f);
    song.Volume = Number(root, "volume", 1.f, 0.f, 2.f);
    song.SwingFactor = Number(root, "swing_factor", 0.f, 0.f, 1.f);
    song.HumanizeTime = Number(root, "humanize_time", 0.f, 0.f, 1.f);
    song.HumanizeVelocity = Number(root, "humanize_velocity", 0.f, 0.f, 1.f);

    // Each instrument names the kit it came from: a relative sample name is looked for in that
    // installed kit, then next to the song. Older songs wrote absolute paths: as written, else the
    // same file in the installed kit of that name (or of the folder the path named).
    std::optional<std::vector<TInstalledKit>> kits;
    auto kitFolder = [&kits](const std::string& name) {
        if (name.empty()) return std::string();
        if (!kits) kits = ScanInstalledKits();
        return InstalledKitFolder(*kits, name);
    };
    const TSampleResolver resolve = [&](const std::string& written,
                                        const pugi::xml_node& instrument) -> std::string {
        const fs::path path(written);
        std::vector<std::string> folders;
        std::string relative = written;
        if (path.is_absolute()) {
            if (IsRegularFile(written)) return written;
            relative = path.filename().string();
            folders.push_back(kitFolder(Text(instrument, "drumkit")));
            folders.push_back(kitFolder(path.parent_path().filename().string()));
        } else {
            folders.push_back(kitFolder(Text(instrument, "drumkit")));
        }
        if (!songFolder.empty()) folders.push_back(songFolder);
        for (const std::string& folder : folders) {
            if (folder.empty()) continue;
            const std::string candidate = (fs::path(folder) / relative).lexically_normal().string();
            if (IsRegularFile(candidate)) return candidate;
        }
        return "";
    };
    song.Instruments = ReadInstruments(Child(root, "instrumentList"), resolve);
    for (const THydrogenInstrument& instrument : song.Instruments)
        if (!instrument.Layers.empty() && instrument.SampleFile.empty())
            AddProblem(song, TextWithArgs(QT_TRANSLATE_NOOP(
                                              "Pulsaro", "The sample of the instrument %1 was not found: %2"),
                                          {instrument.Name, instrument.Layers.front().File}));

    int notesLeft = kMaxNotes;
    for (const pugi::xml_node& child : Child(root, "patternList").children()) {
        if (!IsElement(child, "pattern")) continue;
        if (static_cast<int>(song.Patterns.size()) >= kMaxPatterns) break;
        song.Patterns.push_back(ReadPattern(child, notesLeft));
    }
    ReadSequence(Child(root, "patternSequence"), song);
    return true;
}

} // namespace pulsaro
