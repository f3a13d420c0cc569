/*
 * Reads a skin's config.txt into a TSkin. LoadSkin picks the skin folder, falling back to
 * "Default", finds the config through FindSkinFile and reads at most kSkinConfigMaxBytes of it.
 * ParseSkinConfig splits that text into key and value lines, and SetValue routes each pair to the
 * field it names, turning numbers into clamped ints or colours through ParseNumber. Any key it
 * does not know becomes a control rectangle. Every read and list is bounded in size or count, and
 * a value that does not parse falls to 0 or a default instead of failing the load.
 */
#include "skin/Skin.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ProgramFolder.h"
#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

// Shown by LoadSkin when the parsed Version differs from TSkin::kVersion, including when the file
// gives no Version at all.
constexpr const char* kIncompatible =
    QT_TRANSLATE_NOOP("Pulsaro", "Warning|This skin is not compatible with this version of Pulsaro...");
// Upper bound for nNotesShown; a larger value is cut down to it.
constexpr int kMaxNotesShown = 256;

// Strips spaces, tabs and CRs at both ends; all-blank text gives "".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A whole decimal integer, or a hexadecimal one written "$..." or "0x..."; false when the text is not one.
bool ParseNumber(const std::string& text, long long& value) {
    const std::string s = Trim(text);
    // Text longer than 24 characters is rejected before strtoll sees it.
    if (s.empty() || s.size() > 24) return false;
    int base = 10;
    size_t start = 0;
    if (s[0] == '$') {
        base = 16;
        start = 1;
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        start = 2;
    }
    // A lone "$" leaves nothing to parse.
    if (start >= s.size()) return false;
    // Reset so that an errno left by earlier code cannot reject this number; strtoll sets it on
    // overflow.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(s.c_str() + start, &end, base);
    if (errno || end != s.c_str() + s.size()) return false;  // also stops at an embedded NUL
    value = n;
    return true;
}

// A number clamped into int range; what does not parse counts 0.
int Int(const std::string& text) {
    long long n = 0;
    if (!ParseNumber(text, n)) return 0;
    // For example, "5000000" gives 1000000 and "$FF" gives 255.
    return static_cast<int>(std::clamp<long long>(n, -1000000, 1000000));
}

// A colour 0x00BBGGRR; what does not parse (or lies outside) counts 0.
uint32_t Color(const std::string& text) {
    long long n = 0;
    // For example, "$1000000" lies above 0xffffff and gives 0, as does any negative number.
    if (!ParseNumber(text, n) || n < 0 || n > 0xffffff) return 0;
    return static_cast<uint32_t>(n);
}

// Splits at commas and trims each item. It always gives at least one item, possibly "", so
// items[0] and numbers[0] below are always there. For example, "1,,2" gives "1", "", "2". Once
// there are kSkinMaxListItems items, the rest of the text is dropped.
std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> items;
    size_t start = 0;
    while (items.size() < kSkinMaxListItems) {
        const auto comma = value.find(',', start);
        items.push_back(Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// For example, "$FF, 12" with count 4 gives {255, 12, 0, 0}.
std::vector<uint32_t> Colors(const std::string& value, size_t count) {
    std::vector<uint32_t> colors;
    for (const std::string& item : SplitList(value)) colors.push_back(Color(item));
    colors.resize(count, 0);  // missing colours count 0; extra ones are dropped
    return colors;
}

// Keeps the list's own length (at least one); an item that does not parse becomes 0.
std::vector<int> Ints(const std::string& value) {
    std::vector<int> numbers;
    for (const std::string& item : SplitList(value)) numbers.push_back(Int(item));
    return numbers;
}

// A key that appears again replaces its earlier value.
void SetValue(TSkin& skin, const std::string& key, const std::string& value) {
    if (key == "AltSkin") {
        skin.AltSkin = value;
    } else if (key == "Hint") {
        skin.Hint = value;
    } else if (key == "MenuSep") {
        skin.MenuSep = Ints(value);
    } else if (key == "TitleFont" || key == "HintFont" || key == "SBTitleFont" || key == "SBTreeFont") {
        const std::vector<std::string> items = SplitList(value);
        TSkinFont font;
        font.Name = items[0];
        if (items.size() > 1) font.Color = Color(items[1]);
        // Height is kept within -200 to 200.
        if (items.size() > 2) font.Height = std::clamp(Int(items[2]), -200, 200);
        skin.Fonts[key] = font;
    } else if (key == "ScopeCol") {
        skin.ScopeCol = Colors(value, 4);
    } else if (key == "ScopeFX") {
        // Any non-blank value turns it on.
        skin.ScopeFX = true;
    } else if (key == "SampleScopeCol") {
        skin.SampleScopeCol = Colors(value, 3);
    } else if (key == "GraphCol") {
        skin.GraphCol = Colors(value, 8);
    } else if (key == "MainScrollerCol") {
        skin.MainScrollerCol = Colors(value, 1);
    } else if (key == "DefHole") {
        skin.DefHole = Ints(value);
        // An odd count drops the last number: "1,2,3" gives {1,2}.
        if (skin.DefHole.size() % 2) skin.DefHole.pop_back();
    } else if (key == "ChanBtns") {
        std::vector<int> numbers = Ints(value);
        numbers.resize(10, 0);  // missing numbers count 0
        // Numbers 2i and 2i+1 fill row i; for example, number 7 goes to ChanBtns[3][1].
        for (int i = 0; i < 10; ++i) skin.ChanBtns[i / 2][i % 2] = numbers[i];
        skin.HasChanBtns = true;
    } else if (key == "nNotesShown") {
        long long n = 0;
        // "0" or text that does not parse gives the default of 16, and "300" gives 256.
        skin.NotesShown = ParseNumber(value, n) && n >= 1 ? static_cast<int>(std::min<long long>(n, kMaxNotesShown))
                                                          : TSkin::kDefaultNotesShown;
    } else if (key == "Version") {
        skin.Version = Int(value);
    } else if (key == "SBCol") {
        skin.SBCol = Colors(value, 8);
    } else if (key == "SBScrollerCol") {
        skin.SBScrollerCol = Colors(value, 1);
    } else if (skin.Controls.size() < kSkinMaxControls || skin.Controls.count(key)) {
        const std::vector<int> numbers = Ints(value);
        TSkinRect rect;
        // Width and Height are set only when four numbers are given, else they stay -1; negative
        // values become 0. For example, "10,20,30" gives Left 10 and Top 20 with no size.
        rect.Left = numbers[0];
        if (numbers.size() > 1) rect.Top = numbers[1];
        if (numbers.size() >= 4) {
            rect.Width = std::max(0, numbers[2]);
            rect.Height = std::max(0, numbers[3]);
        }
        skin.Controls[key] = rect;
    }
}

// The error_code overload turns a missing or inaccessible path into false rather than an
// exception.
bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The first kSkinConfigMaxBytes of a file; false when it cannot be read.
bool ReadBounded(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Sized to the cap, then shrunk to what was read, so a longer file is cut at
    // kSkinConfigMaxBytes.
    text.assign(kSkinConfigMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}

} // namespace

void ParseSkinConfig(const std::string& text, TSkin& skin) {
    // Capped here too, so callers passing text directly get the same bound.
    const size_t size = std::min(text.size(), kSkinConfigMaxBytes);
    size_t start = 0;
    while (start < size) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; a newline beyond the cap is treated as ending at the
        // cap.
        if (end == std::string::npos || end > size) end = size;
        const size_t length = end - start;
        // An overlong line is skipped whole, not truncated.
        if (length <= kSkinConfigMaxLine) {
            std::string line = text.substr(start, length);
            // Handles CRLF line endings.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto equals = line.find('=');
            if (!line.empty() && line[0] != '\'' && equals != std::string::npos && equals + 1 < line.size()) {
                const std::string key = Trim(line.substr(0, equals));
                const std::string value = Trim(line.substr(equals + 1));
                // For example, "Hint =   " trims to an empty value and is skipped.
                if (!key.empty() && !value.empty()) SetValue(skin, key, value);
            }
        }
        start = end + 1;
    }
}

bool ValidSkinName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string FindSkinFile(const std::string& skinsFolder, const std::string& skin, const std::string& altSkin,
                         const std::string& fileName) {
    // Order sets precedence; an invalid name such as an empty AltSkin is skipped, so "Default" is
    // always the last try.
    for (const std::string& folder : {skin, altSkin, std::string("Default")}) {
        if (!ValidSkinName(folder)) continue;
        const fs::path path = fs::path(skinsFolder) / folder / fileName;
        if (IsFile(path)) return path.string();
    }
    return {};
}

TSkin LoadSkin(const std::string& skinsFolder, const std::string& name, TUserInterface& ui) {
    TSkin skin;
    // Folder is built from "Default" even when that folder does not exist either.
    skin.Name = ValidSkinName(name) && IsFolder(fs::path(skinsFolder) / name) ? name : "Default";
    skin.Folder = (fs::path(skinsFolder) / skin.Name).string();
    // No AltSkin is passed, since it is only known after the config has been parsed.
    const std::string config = FindSkinFile(skinsFolder, skin.Name, {}, "config.txt");
    std::string text;
    if (config.empty() || !ReadBounded(config, text)) return skin;
    ParseSkinConfig(text, skin);
    // The check runs after parsing, so the skin's values are kept either way.
    if (skin.Version != TSkin::kVersion) ui.Message(kIncompatible, TUserInterface::Ok);
    return skin;
}

std::string SkinsFolder() {
    return (fs::path(ProgramFolder()) / "Skins").string();
}

} // namespace pulsaro
