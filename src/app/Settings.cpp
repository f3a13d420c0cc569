/*
 * Keeps the program's settings in memory as two name-keyed maps plus a few lists, and moves them
 * to and from an INI store through QSettings. The constructor gives every name in kInts and
 * kStrings its default. Load starts again from those defaults and overwrites only values that are
 * present and parse. Save writes them back, leaving never-chosen negative indexes absent. Window
 * places, search-folder rows, favourites and tools live in groups of their own. SearchFolders uses
 * SplitCommaText, whose inverse is JoinCommaText, to take each row's folder.
 */
#include "app/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace pulsaro {

namespace {

// One row of kInts: the key under the main section and the value used when the store lacks it or
// it does not parse.
struct TIntDefault {
    const char* Name;
    int Default;
};

// Every integer and boolean value with its default. Device indexes default to -1: "the last
// entry of the list", resolved by DeviceIndex once the list is known. "Language" -1: not chosen
// yet, the desktop's language is taken at the first start.
constexpr TIntDefault kInts[] = {
    {"Easy Move", 0},          {"Auto Maximize", 1},       {"Stop At Bottom", 1},
    {"Always Full Height", 1}, {"Adjust Channel Name", 1}, {"Interpolation", 1},
    {"Click Removal", 1},      {"Surround", 0},            {"Splash Screen", 1},
    {"Language", -1},          {"Close DS", 0},            {"Mouse Use", 1},
    {"LedsOver", 0},           {"Preview WAV", 1},         {"NoDir", 0},
    {"AutoRender", 0},         {"AutoZipBox", 0},          {"AutoScrollBox", 0},
    {"AutoRemoteBox", 1},      {"Bank Select Method", 0},  {"Sync Delay", 0},
    {"JACK Transport", 0},
    {"Rendering Remainder", 2}, {"SaveNFO", 0},            {"MonoRender", 0},
    {"AcidBox", 1},            {"Settings sheet", 1},      {"BackPicTiled", 1},
    {"BackPicBox", 1},         {"PL grid color", 0x2324729}, {"EE grid color", 0x2D281F},
    {"EE raster", 1},          {"WindowX", -1},            {"WindowY", -1},
    {"ChanSetX", -1},          {"ChanSetY", -1},           {"Dots window", 0},
    {"Light show", 0},         {"Use WAV", 1},             {"Use MIDI", 0},
    {"Sync to Input", 0},      {"RemoteMenu", 1},          {"Scope Style", 0},
    {"Scope Stereo", 0},       {"Scope Shade", 0},         {"Scope Enabled", 1},
    {"Minimized", 1},          {"Buffer Length", 8820},    {"PollBox", 0},
    {"HardBufBox", 0},         {"SmpList", 1},             {"SmpList_Width", 144},
    {"Input Device", -1},      {"Sync Input Device", -1},  {"Output Device", -2},
    {"Sync Output Device", -1}, {"DS Driver", -1},
    // Minutes between autosaves of a modified song; 0 = off.
    {"Autosave Minutes", 2},
    // The mixing buffer follows the device (one JACK period); off: "Buffer Length" holds.
    {"Buffer Auto", 1},
};

// The text values; each starts empty except "Skin", which the constructor and Load set to
// "Default" whenever it would be empty.
constexpr const char* kStrings[] = {"Trackmoor path", "DrumKit", "VST Plugins", "Skin", "BackPicFileName",
                                    "Program location"};

// The full key of a value in the main section, e.g. "Buffer Length" gives "QX SETTINGS/Buffer
// Length".
QString Key(const std::string& name) {
    return QString(TSettings::kSection) + "/" + QString::fromStdString(name);
}

// A key in a tool's own section, e.g. i = 3 and "Name" give "QX TOOL 3/Name"; Load and Save use i
// from 0 to kTools - 1.
QString ToolKey(int i, const char* name) {
    return QString("QX TOOL %1/%2").arg(i).arg(name);
}

QString RecentKey(int i) {
    return Key("Last Opened " + std::to_string(i));
}

constexpr const char* kPlaylistGroup = "QX SETTINGS/PLForm";
constexpr const char* kEventEditorGroup = "QX SETTINGS/EventEditor";
constexpr const char* kDirsGroup = "QX DIRS";
constexpr const char* kFavoritesGroup = "QX FAVORITES";

// A stored integer; false when it is absent or does not parse.
bool StoredInt(const QSettings& store, const QString& key, int& value) {
    bool ok = false;
    // Decimal only, after trimming blanks: " 12 " reads 12, while "0x10" or "" fail and leave
    // `value` untouched.
    const int n = store.value(key).toString().trimmed().toInt(&ok, 10);
    if (ok) value = n;
    return ok;
}

// A stored text; an unquoted INI value with commas reads as a list, joined back here.
QString StoredText(const QSettings& store, const QString& key) {
    const QVariant value = store.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
    return value.toString();
}

TWindowPlace LoadPlace(const QSettings& store, const char* key) {
    TWindowPlace place;
    const QString group = QString(key) + "/";
    // All four numbers must parse and the size must be positive; the && chain stops at the first
    // failure, so a missing Top leaves Width and Height unread.
    place.Stored = StoredInt(store, group + "Left", place.Left) && StoredInt(store, group + "Top", place.Top) &&
                   StoredInt(store, group + "Width", place.Width) && StoredInt(store, group + "Height", place.Height) &&
                   place.Width > 0 && place.Height > 0;
    // On failure every field is reset, not only Stored, so a half-read place never comes back.
    if (!place.Stored) return {};
    // A missing or out-of-range State (anything but 0, 1 or 2) falls back to 0, normal; the place
    // itself is still kept.
    if (!StoredInt(store, group + "State", place.State) || place.State < 0 || place.State > 2) place.State = 0;
    return place;
}

void SavePlace(QSettings& store, const TWindowPlace& place, const char* key) {
    // The whole group is cleared first, so a place that is not stored leaves no keys behind and
    // LoadPlace later reports it as absent.
    store.remove(key);
    if (!place.Stored) return;
    const QString group = QString(key) + "/";
    store.setValue(group + "Left", QString::number(place.Left));
    store.setValue(group + "Top", QString::number(place.Top));
    store.setValue(group + "Width", QString::number(place.Width));
    store.setValue(group + "Height", QString::number(place.Height));
    store.setValue(group + "State", QString::number(place.State));
}

} // namespace

TSettings::TSettings() {
    // Filling the maps with every known name lets Save write all of them even when nothing was
    // loaded.
    for (const auto& v : kInts) Ints[v.Name] = v.Default;
    for (const char* s : kStrings) Strings[s] = {};
    Strings["Skin"] = "Default";
}

void TSettings::Load(QSettings& store) {
    *this = TSettings();
    // The assignment above resets everything, so Recent and Favorites do not grow when Load runs
    // twice on one object; only stored values that parse as decimal integers replace defaults.
    for (const auto& v : kInts) {
        const QVariant stored = store.value(Key(v.Name));
        if (!stored.isValid()) continue;
        bool ok = false;
        const int value = stored.toString().trimmed().toInt(&ok, 10);
        if (ok) Ints[v.Name] = value;
    }
    // The sample list width is capped at 300 whatever was stored; no lower bound is applied.
    Ints["SmpList_Width"] = std::min(Ints["SmpList_Width"], 300);
    // Settings from before "Buffer Auto" hold the old 200 ms default whether or not the user
    // chose it; any other length was the user's own and stays theirs.
    if (!store.contains(Key("Buffer Auto")) && store.contains(Key("Buffer Length")))
        Ints["Buffer Auto"] = Ints["Buffer Length"] == 8820 ? 1 : 0;
    for (const char* s : kStrings) {
        const QVariant stored = store.value(Key(s));
        if (stored.isValid()) Strings[s] = stored.toString().toStdString();
    }
    if (Strings["Skin"].empty()) Strings["Skin"] = "Default";
    // Empty recent entries are skipped rather than kept as gaps: "Last Opened 0" missing and "Last
    // Opened 1" = a.qxp give Recent = {a.qxp}.
    for (int i = 0; i < kRecentFiles; ++i) {
        const QString name = store.value(RecentKey(i)).toString();
        if (!name.isEmpty()) Recent.push_back(name.toStdString());
    }
    Playlist = LoadPlace(store, kPlaylistGroup);
    EventEditor = LoadPlace(store, kEventEditorGroup);
    // Every row is read, empty ones included, so SearchDirs keeps its ten entries in row order.
    for (int i = 0; i < kSearchRows; ++i)
        SearchDirs[size_t(i)] = StoredText(store, QString("%1/%2").arg(kDirsGroup).arg(i)).toStdString();
    // Favourites are read in their number order up to the first gap.
    for (int i = 0; i < kMaxFavorites; ++i) {
        const QString folder = StoredText(store, QString("%1/%2").arg(kFavoritesGroup).arg(i));
        // With "0" and "2" stored but not "1", only the folder from "0" is read; Save's
        // renumbering keeps the numbers free of gaps.
        if (folder.isEmpty()) break;
        Favorites.push_back(folder.toStdString());
    }
    for (int i = 0; i < kTools; ++i) {
        TTool& tool = Tools[i];
        tool.Name = store.value(ToolKey(i, "Name")).toString().toStdString();
        tool.FileName = store.value(ToolKey(i, "FileName")).toString().toStdString();
        // Params is parsed without a success flag, so a missing or unparsable value gives 0, that
        // is no flags.
        tool.Params = store.value(ToolKey(i, "Params")).toString().trimmed().toInt();
    }
}

void TSettings::Save(QSettings& store) const {
    for (const auto& v : kInts) {
        const int value = Int(v.Name);
        // A device never chosen stays absent, so that it keeps meaning "the last entry".
        if (value < 0 && v.Default < 0) {
            // For example "WindowX" left at -1 is removed; this holds for every default below
            // zero, "Output Device" at -2 included.
            store.remove(Key(v.Name));
            continue;
        }
        store.setValue(Key(v.Name), QString::number(value));
    }
    for (const char* s : kStrings)
        if (std::string(s) != "Trackmoor path") store.setValue(Key(s), QString::fromStdString(String(s)));
    // Slots past the list's end are removed, so shrinking from 5 to 3 entries leaves no stale
    // "Last Opened 3" or "4"; entries past kRecentFiles are not written.
    for (int i = 0; i < kRecentFiles; ++i) {
        if (i < int(Recent.size()))
            store.setValue(RecentKey(i), QString::fromStdString(Recent[i]));
        else
            store.remove(RecentKey(i));
    }
    // Entries never set stay absent.
    for (int i = 0; i < kTools && i < int(Tools.size()); ++i) {
        const TTool& tool = Tools[i];
        if (tool.Name.empty() && tool.FileName.empty() && tool.Params == 0) continue;
        store.setValue(ToolKey(i, "Name"), QString::fromStdString(tool.Name));
        store.setValue(ToolKey(i, "FileName"), QString::fromStdString(tool.FileName));
        store.setValue(ToolKey(i, "Params"), QString::number(tool.Params));
    }
    SavePlace(store, Playlist, kPlaylistGroup);
    SavePlace(store, EventEditor, kEventEditorGroup);
    // Empty rows are removed rather than written empty; Load reads a missing row as "", so the two
    // agree.
    for (int i = 0; i < kSearchRows && i < int(SearchDirs.size()); ++i) {
        const QString key = QString("%1/%2").arg(kDirsGroup).arg(i);
        if (SearchDirs[size_t(i)].empty())
            store.remove(key);
        else
            store.setValue(key, QString::fromStdString(SearchDirs[size_t(i)]));
    }
    // The group is cleared and rewritten with consecutive numbers, skipping empty folders, so
    // Load's stop at the first gap reads every one back; {a, "", b} is stored as "0"=a, "1"=b.
    store.remove(kFavoritesGroup);
    int favorite = 0;
    for (const std::string& folder : Favorites)
        if (!folder.empty() && favorite < kMaxFavorites)
            store.setValue(QString("%1/%2").arg(kFavoritesGroup).arg(favorite++), QString::fromStdString(folder));
    // sync writes the file now rather than when the QSettings object is destroyed.
    store.sync();
}

std::vector<std::string> ToolArguments(const TTool& tool, const std::string& samplesFolder,
                                       const std::string& sampleFile) {
    std::vector<std::string> arguments;
    if (QString::fromStdString(tool.Name).toUpper() == "QUICKWELL") arguments = {"/T", "/SUBDIR"};
    // E.g. Params = 3 with a non-empty sampleFile gives {samplesFolder, sampleFile}; Params = 2
    // with an empty sampleFile gives nothing.
    if (tool.Params & TTool::PassSamplesFolder) arguments.push_back(samplesFolder);
    if ((tool.Params & TTool::PassSampleFile) && !sampleFile.empty()) arguments.push_back(sampleFile);
    return arguments;
}

// A row whose text is /my samples in quotes followed by ,x yields /my samples; rows with no items
// or an empty first item are left out.
std::vector<std::string> TSettings::SearchFolders() const {
    std::vector<std::string> folders;
    for (const std::string& row : SearchDirs) {
        const std::vector<std::string> items = SplitCommaText(row);
        if (!items.empty() && !items[0].empty()) folders.push_back(items[0]);
    }
    return folders;
}

std::vector<std::string> SplitCommaText(const std::string& text) {
    std::vector<std::string> items;
    // Bytes 1 to 32 (space and control characters) are blanks; a zero byte is not, and neither is
    // any byte above 127.
    const auto blank = [](char c) { return c > 0 && c <= ' '; };
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    while (i < text.size()) {
        std::string item;
        // A quoted item runs to its closing quote, a doubled quote inside adds one quote, and a
        // missing closing quote takes the rest of the text.
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            while (i < text.size() && text[i] != ',' && !blank(text[i])) item += text[i++];
        }
        items.push_back(item);
        while (i < text.size() && blank(text[i])) ++i;
        // One comma is consumed per item; two in a row give an empty item from the unquoted
        // branch, e.g. a,,b gives a, "", b.
        if (i < text.size() && text[i] == ',') {
            ++i;
            while (i < text.size() && blank(text[i])) ++i;
            if (i == text.size()) items.emplace_back();  // a trailing comma ends with an empty item
        }
    }
    // Empty or all-blank text gives no items at all.
    return items;
}

std::string JoinCommaText(const std::vector<std::string>& items) {
    std::string text;
    for (size_t n = 0; n < items.size(); ++n) {
        const std::string& item = items[n];
        if (n) text += ',';
        // Empty items are quoted too, as "", so SplitCommaText reads an empty item back instead of
        // none; {a b, x} gives a b in quotes, then ,x.
        const bool quote = item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
                               return (c > 0 && c <= ' ') || c == ',' || c == '"';
                           });
        if (!quote) {
            text += item;
            continue;
        }
        text += '"';
        // A quote inside the item is doubled, which SplitCommaText turns back into one.
        for (const char c : item) text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

int TSettings::Int(const std::string& name) const {
    const auto it = Ints.find(name);
    return it == Ints.end() ? 0 : it->second;
}

// Any name is accepted, not only those in kInts, but Save writes only the names listed there.
void TSettings::SetInt(const std::string& name, int value) {
    Ints[name] = value;
}

std::string TSettings::String(const std::string& name) const {
    const auto it = Strings.find(name);
    return it == Strings.end() ? std::string() : it->second;
}

// Any name is accepted, but Save writes only the names in kStrings.
void TSettings::SetString(const std::string& name, const std::string& value) {
    Strings[name] = value;
}

int TSettings::DeviceIndex(const std::string& name, int count) const {
    const int stored = Int(name);
    if (count <= 0) return 0;
    // With count 5, a stored -1 or -2 gives 4, 9 gives 4 and 2 gives 2; an empty list gives 0.
    return stored < 0 ? count - 1 : std::min(stored, count - 1);
}

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Pulsaro/Pulsaro.conf";
}

TSettings LoadUserSettings() {
    TSettings settings;
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    settings.Load(store);
    return settings;
}

} // namespace pulsaro
