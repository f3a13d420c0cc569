#pragma once
#include <map>
#include <string>
#include <vector>

class QSettings;
class QString;

namespace pulsaro {

// One entry of the Tools menu ("QX TOOL 0" to "QX TOOL 7").
struct TTool {
    enum : int {
        PassSamplesFolder = 1 << 0,  // the Samples folder is an argument
        PassSampleFile = 1 << 1,     // the current sample file is an argument
        StartWithProgram = 1 << 3,
    };
    std::string Name, FileName;
    int Params = 0;  // the flag bits above
};

// The arguments a tool is started with: "/T" and "/SUBDIR" for a tool named "Quickwell" (any
// case), then the samples folder (flag bit 0), then `sampleFile` when the flag bit 1 is set and
// it is not empty.
std::vector<std::string> ToolArguments(const TTool& tool, const std::string& samplesFolder,
                                       const std::string& sampleFile);

// A window's normal (not maximized) place and its state (0 normal, 1 minimized, 2 maximized).
struct TWindowPlace {
    bool Stored = false;  // false: none was stored (or it did not parse); the window places itself
    int Left = 0, Top = 0, Width = 0, Height = 0, State = 0;
};

// The items of a comma text: separated by commas or blanks, an item in double quotes may hold
// both (a doubled quote stands for one).
std::vector<std::string> SplitCommaText(const std::string& text);
// The comma text of `items`: items holding blanks, commas or quotes are quoted.
std::string JoinCommaText(const std::vector<std::string>& items);

// The program's persistent settings: the values of the "QX SETTINGS" section, kept as text
// forms of integers and booleans (decimal, "0"/"1") and strings, read at start-up and written at
// exit. A value that is absent or does not parse as a number gives its default. GUI thread.
class TSettings {
  public:
    static constexpr const char* kSection = "QX SETTINGS";
    static constexpr int kRecentFiles = 8;

    TSettings();  // every value at its default

    // Reads every value of the section; unknown keys are ignored.
    void Load(QSettings& store);
    // Writes every value (never "Trackmoor path", which the program only reads).
    void Save(QSettings& store) const;

    // Integer and boolean values by their stored name; an unknown name reads 0.
    int Int(const std::string& name) const;
    bool Bool(const std::string& name) const { return Int(name) != 0; }
    void SetInt(const std::string& name, int value);
    std::string String(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value);

    // A stored device index clamped into a list of `count` entries (the last one is "(none)");
    // an index that was never stored gives that last entry.
    int DeviceIndex(const std::string& name, int count) const;

    // The recent-files list, most recent first ("Last Opened 0" to "Last Opened 7").
    std::vector<std::string> Recent;
    static constexpr int kTools = 8;
    // The Tools menu entries, read from and written back to their own sections.
    std::vector<TTool> Tools = std::vector<TTool>(kTools);

    // The playlist window's place ("QX SETTINGS/PLForm").
    TWindowPlace Playlist;
    // The first event editor's place ("QX SETTINGS/EventEditor").
    TWindowPlace EventEditor;
    static constexpr int kSearchRows = 10;
    // The rows of the sample search-folder grid ("QX DIRS", values "0" to "9"), each the comma
    // text of one row whose first item is the folder; "" for an empty row.
    std::vector<std::string> SearchDirs = std::vector<std::string>(kSearchRows);
    // The folders of the search-folder grid that are not empty, in row order.
    std::vector<std::string> SearchFolders() const;
    static constexpr int kMaxFavorites = 64;
    // The favourite folders of the project open dialog ("QX FAVORITES", values "0", "1", ...).
    std::vector<std::string> Favorites;

  private:
    std::map<std::string, int> Ints;
    std::map<std::string, std::string> Strings;
};

// The user's settings file: Pulsaro/Pulsaro.conf in the configuration folder ($XDG_CONFIG_HOME,
// else ~/.config), in INI format.
QString SettingsFilePath();
// The settings stored in SettingsFilePath() (every value at its default when there is none).
TSettings LoadUserSettings();

} // namespace pulsaro
