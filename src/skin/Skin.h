#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pulsaro {

class TUserInterface;

// A font of a skin: name, colour (0x00BBGGRR) and height.
struct TSkinFont {
    std::string Name;
    uint32_t Color = 0;
    int Height = 0;
};

// A control's place: left and top, and width and height when the skin gives them (else -1).
struct TSkinRect {
    int Left = 0, Top = 0, Width = -1, Height = -1;
};

// The values of a skin's "config.txt". Colours are 0x00BBGGRR; a list that the file does not
// give stays empty, and the window keeps its built-in look for it.
struct TSkin {
    static constexpr int kVersion = 2;           // the only version this program understands
    static constexpr int kDefaultNotesShown = 16;

    std::string Name;    // the skin folder actually used
    std::string Folder;  // its path
    std::string AltSkin;
    std::string Hint;
    std::vector<int> MenuSep;
    std::map<std::string, TSkinFont> Fonts;  // "TitleFont", "HintFont", "SBTitleFont", "SBTreeFont"
    std::vector<uint32_t> ScopeCol;          // 4
    bool ScopeFX = false;
    std::vector<uint32_t> SampleScopeCol;    // 3: background, centre line, wave
    std::vector<uint32_t> GraphCol;          // 8: step rows 0 to 7
    std::vector<uint32_t> MainScrollerCol;   // 1
    std::vector<int> DefHole;                // x, y pairs
    int ChanBtns[5][2] = {};                 // pan wheel, mute, name, select, step grid
    bool HasChanBtns = false;
    int NotesShown = kDefaultNotesShown;
    int Version = 0;                         // 0 when the file gives none
    std::vector<uint32_t> SBCol;             // 8
    std::vector<uint32_t> SBScrollerCol;     // 1
    std::map<std::string, TSkinRect> Controls;  // any other key: a control's place
};

// Limits that keep a hostile file harmless.
constexpr size_t kSkinConfigMaxBytes = 256 * 1024;
constexpr size_t kSkinConfigMaxLine = 4096;
constexpr size_t kSkinMaxListItems = 512;
constexpr size_t kSkinMaxControls = 1024;

// Parses the text of a "config.txt" into `skin` (values the text does not give are left as
// they are). Lines starting with "'", without "=" or ending in "=" are ignored, as are lines
// longer than kSkinConfigMaxLine; numbers that do not parse count 0 (nNotesShown: its default).
void ParseSkinConfig(const std::string& text, TSkin& skin);

// True when `name` can name a folder inside the skins folder (one plain path component).
bool ValidSkinName(const std::string& name);

// The file `fileName` of a skin: in the skin's own folder, else in its AltSkin folder, else in
// "Default"; "" when none has it.
std::string FindSkinFile(const std::string& skinsFolder, const std::string& skin, const std::string& altSkin,
                         const std::string& fileName);

// Loads skin `name` from `skinsFolder`: a missing or unusable skin falls back to "Default".
// The config file is taken through FindSkinFile. A skin whose "Version" is not 2 is still used,
// after a warning through `ui`. With no config file at all, the built-in look stays (no warning).
TSkin LoadSkin(const std::string& skinsFolder, const std::string& name, TUserInterface& ui);

// ProgramFolder()/Skins.
std::string SkinsFolder();

} // namespace pulsaro
