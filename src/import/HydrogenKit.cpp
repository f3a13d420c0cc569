/*
 * Finds and loads Hydrogen drum kits. It gathers the installed kit folders from the home and XDG
 * data locations plus two system folders, then scans each one for sub-folders that hold a
 * drumkit.xml. It can also read one kit from a folder, from a drumkit.xml or from an archive.
 * LoadHydrogenKit works out which of those three a path is, unpacks archives into the given
 * temporary folder, and hands the XML text to ReadHydrogenKitXml, which resolves each layer's
 * sample against the kit's folder. Every directory walk stops after kMaxFolderEntries entries and
 * sorts what it keeps, so the order does not depend on the file system.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "import/HydrogenFormat.h"
#include "import/HydrogenXml.h"
#include "platform/Texts.h"

namespace fs = std::filesystem;

namespace pulsaro {

namespace {

using namespace hydrogen;

// Entries looked at in one kit folder: a kit folder holds dozens of kits, not thousands.
constexpr int kMaxFolderEntries = 10000;

// Each byte goes through unsigned char because std::tolower on a negative char is undefined; only
// the C locale's letters change.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An unset variable reads as "", and callers treat that as absent.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folder's drumkit.xml (its name in any case), "" when it has none.
std::string KitFileIn(const fs::path& folder) {
    // Errors end the walk quietly instead of throwing, so a folder that can't be listed yields "".
    std::error_code ec;
    int entries = 0;
    // The count is checked before each entry is looked at, so at most kMaxFolderEntries entries
    // are examined; is_regular_file with `ec` makes an unreadable entry count as no match.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && ++entries <= kMaxFolderEntries;
         it.increment(ec))
        if (Lower(it->path().filename().string()) == "drumkit.xml" && it->is_regular_file(ec))
            return it->path().string();
    return "";
}

// The drumkit.xml at the top of `folder`, else in the first of its sub-folders (by name) that
// holds one: archives keep the kit in a folder of its own name.
std::string FindKitFile(const fs::path& folder) {
    std::string found = KitFileIn(folder);
    if (!found.empty()) return found;
    std::vector<fs::path> folders;
    std::error_code ec;
    int entries = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && ++entries <= kMaxFolderEntries;
         it.increment(ec))
        if (it->is_directory(ec)) folders.push_back(it->path());
    // Sorting makes the choice deterministic: if sub-folders "b" and "a" both hold a kit, the
    // drumkit.xml in "a" wins.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& sub : folders)
        if (!(found = KitFileIn(sub)).empty()) return found;
    return "";
}

// Returns "" when the file can't be read or isn't a drumkit_info document; `why` is null, so no
// message is built and the caller falls back to the folder name.
std::string KitName(const std::string& kitFile) {
    std::string text;
    if (!ReadTextFile(kitFile, text)) return "";
    pugi::xml_document document;
    pugi::xml_node root;
    if (!ParseDocument(text, "drumkit_info", "", document, root, nullptr)) return "";
    return Text(root, "name");
}

} // namespace

namespace hydrogen {

// `tooBig`, when given, is left untouched for a missing or non-regular file; otherwise it says
// whether the size was known and over `maxBytes`, so a caller can tell a file that is too large
// from one it cannot read.
bool ReadTextFile(const std::string& path, std::string& text, size_t maxBytes, bool* tooBig) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const auto size = fs::file_size(path, ec);
    if (tooBig) *tooBig = !ec && size > maxBytes;
    if (ec || size > maxBytes) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // The buffer is sized from file_size and then cut to what fread returned, so a file that
    // shrank in between gives shorter text, not trailing zero bytes; a short read still counts as
    // success.
    text.assign(static_cast<size_t>(size), '\0');
    const size_t read = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(read);
    return true;
}

// A kit whose XML gives no name is listed under its folder name; the same name found in several
// kit folders is kept every time.
std::vector<TInstalledKit> ScanInstalledKits() {
    std::vector<TInstalledKit> kits;
    for (const std::string& folder : HydrogenKitFolders()) {
        std::vector<fs::path> entries;
        std::error_code ec;
        int count = 0;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end && ++count <= kMaxFolderEntries;
             it.increment(ec))
            if (it->is_directory(ec)) entries.push_back(it->path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            const std::string file = KitFileIn(entry);
            if (file.empty()) continue;
            std::string name = KitName(file);
            kits.push_back({name.empty() ? entry.filename().string() : std::move(name),
                            entry.filename().string(), entry.string()});
        }
    }
    return kits;
}

// Kit names are matched across the whole list before folder names, so a kit named "X" beats
// another kit whose folder is "X"; among equal matches, the first scanned kit wins.
std::string InstalledKitFolder(const std::vector<TInstalledKit>& kits, const std::string& name) {
    if (name.empty()) return "";
    for (const TInstalledKit& kit : kits)
        if (kit.Name == name) return kit.Folder;
    for (const TInstalledKit& kit : kits)
        if (kit.FolderName == name) return kit.Folder;
    return "";
}

} // namespace hydrogen

// Candidates go in this order: ~/.hydrogen, the XDG data home (or its ~/.local/share default),
// each absolute XDG_DATA_DIRS entry, then two system folders; only existing folders are kept.
std::vector<std::string> HydrogenKitFolders() {
    std::vector<fs::path> candidates;
    const std::string home = Environment("HOME");
    if (!home.empty()) candidates.push_back(fs::path(home) / ".hydrogen/data/drumkits");
    const std::string dataHome = Environment("XDG_DATA_HOME");
    if (!dataHome.empty() && fs::path(dataHome).is_absolute())
        candidates.push_back(fs::path(dataHome) / "hydrogen/data/drumkits");
    else if (!home.empty())
        candidates.push_back(fs::path(home) / ".local/share/hydrogen/data/drumkits");
    const std::string dataDirs = Environment("XDG_DATA_DIRS");
    // The loop runs while start equals the size, so the text after the last colon is read. For
    // example, "/a::/b" gives "/a", "" and "/b", and the empty, relative entry is skipped; an
    // unset variable gives one empty entry only.
    for (size_t start = 0; start <= dataDirs.size();) {
        const size_t colon = std::min(dataDirs.find(':', start), dataDirs.size());
        const fs::path dir = dataDirs.substr(start, colon - start);
        if (dir.is_absolute()) candidates.push_back(dir / "hydrogen/data/drumkits");
        start = colon + 1;
    }
    candidates.push_back("/usr/share/hydrogen/data/drumkits");
    candidates.push_back("/usr/local/share/hydrogen/data/drumkits");

    std::vector<std::string> folders;
    std::set<fs::path> seen;
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (!fs::is_directory(candidate, ec)) continue;
        // Symlinks are resolved so one folder reached by two spellings is listed once, at its
        // first place; if that fails, the normalized path is the key. The path returned is the
        // normalized candidate, not the canonical form.
        const fs::path canonical = fs::weakly_canonical(candidate, ec);
        if (!seen.insert(ec ? candidate.lexically_normal() : canonical).second) continue;
        folders.push_back(candidate.lexically_normal().string());
    }
    return folders;
}

// One entry per kit name, with the first scanned kit winning; its drumkit.xml is looked up again
// in its folder.
std::vector<THydrogenKitEntry> InstalledHydrogenKits() {
    std::vector<THydrogenKitEntry> kits;
    std::set<std::string> names;
    for (const TInstalledKit& kit : ScanInstalledKits())
        if (names.insert(kit.Name).second) kits.push_back({kit.Name, KitFileIn(kit.Folder)});
    std::stable_sort(kits.begin(), kits.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    return kits;
}

bool ReadHydrogenKitXml(const std::string& xml, const std::string& folder, THydrogenKit& kit,
                        std::string* why) {
    // The kit is reset first, so a failed read leaves it empty rather than partly filled.
    kit = THydrogenKit{};
    pugi::xml_document document;
    pugi::xml_node root;
    if (!ParseDocument(xml, "drumkit_info",
                       QT_TRANSLATE_NOOP("Pulsaro", "Error|The file is not a Hydrogen drum kit."), document,
                       root, why))
        return false;
    kit.Name = Text(root, "name");
    kit.Folder = folder;
    // A sample is named relative to the kit's folder; an absolute name that no longer exists is
    // looked for there by its file name.
    const TSampleResolver resolve = [&folder](const std::string& written,
                                              const pugi::xml_node&) -> std::string {
        const fs::path path(written);
        if (path.is_absolute()) {
            if (IsRegularFile(written)) return written;
            const fs::path moved = fs::path(folder) / path.filename();
            return IsRegularFile(moved.string()) ? moved.string() : "";
        }
        const fs::path inKit = (fs::path(folder) / path).lexically_normal();
        return IsRegularFile(inKit.string()) ? inKit.string() : "";
    };
    kit.Instruments = ReadInstruments(Child(root, "instrumentList"), resolve);
    return true;
}

bool LoadHydrogenKit(const std::string& path, const std::string& tempFolder, THydrogenKit& kit,
                     std::string* why) {
    kit = THydrogenKit{};
    std::error_code ec;
    std::string kitFile;
    // The kind of path picks the route: a folder is searched, a missing path fails, a file named
    // drumkit.xml in any case is read directly, and any other file is treated as an archive.
    if (fs::is_directory(path, ec)) {
        kitFile = FindKitFile(path);
    } else if (!fs::exists(path, ec)) {
        if (why) *why = QT_TRANSLATE_NOOP("Pulsaro", "Error|The file doesn't exist or has been moved.");
        return false;
    } else if (Lower(fs::path(path).filename().string()) == "drumkit.xml") {
        kitFile = path;
    } else {
        // The archive is unpacked into a folder of its own, emptied first; never the root of a
        // file system or an unnamed folder.
        const fs::path temp(tempFolder);
        // "" and "/" both have an empty relative path, so remove_all below never runs on a file
        // system root.
        if (tempFolder.empty() || temp.relative_path().empty()) {
            if (why)
                *why = QT_TRANSLATE_NOOP(
                    "Pulsaro", "Error|There is no temporary folder to unpack the Hydrogen drum kit into.");
            return false;
        }
        // Leftovers from an earlier unpacking are removed so FindKitFile cannot pick up a previous
        // kit.
        fs::remove_all(temp, ec);
        // create_directories also returns false for a folder that already exists, hence the
        // is_directory check.
        if (!fs::create_directories(temp, ec) && !fs::is_directory(temp, ec)) {
            if (why)
                *why = QT_TRANSLATE_NOOP(
                    "Pulsaro", "Error|There is no temporary folder to unpack the Hydrogen drum kit into.");
            return false;
        }
        // After a failed extraction the folder is emptied and recreated so no partial files
        // remain; `why` is filled by the extractor.
        if (!ExtractHydrogenArchive(path, tempFolder, why)) {
            fs::remove_all(temp, ec);
            fs::create_directories(temp, ec);
            return false;
        }
        kitFile = FindKitFile(temp);
    }
    if (kitFile.empty()) {
        if (why)
            *why = QT_TRANSLATE_NOOP("Pulsaro", "Error|No Hydrogen drum kit (drumkit.xml) was found there.");
        return false;
    }
    std::string text;
    if (!ReadTextFile(kitFile, text)) {
        if (why)
            *why = TextWithArgs(
                QT_TRANSLATE_NOOP("Pulsaro",
                                  "Error|The drum kit %1 could not be read (over %2 MB or unreadable)."),
                {kitFile, std::to_string(kMaxXmlBytes >> 20)});
        return false;
    }
    // The drumkit.xml's own folder is the base for resolving its relative sample names.
    return ReadHydrogenKitXml(text, fs::path(kitFile).parent_path().string(), kit, why);
}

} // namespace pulsaro
