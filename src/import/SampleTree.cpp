/*
 * Builds the sample browser's entries from folders on disk and supplies the browser's small texts
 * and widths. ScanSampleFolder seeds a prototype node from the parent and runs a TScanner. The
 * scanner lists one folder level (or, with NoDir, the whole tree flattened), keeps only the file
 * kinds the browser shows, and reads each node's optional ".nfo" description through
 * ReadNodeDescription. Progress and cancellation are checked while entries are read, and a
 * canceled scan returns what it had gathered. SortByCaption orders the nodes afterwards; the
 * remaining functions format hint-bar texts and compute the folding animation's width.
 */
#include "import/SampleTree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

constexpr int kProgressEvery = 256;   // entries between two hint-bar updates
constexpr int kMaxFlattenDepth = 64;  // NoDir recursion stops below this many folder levels
constexpr std::streamsize kMaxDescriptionBytes = 64 * 1024;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Accepts one to three decimal digits worth at most 255: "7" and "255" pass, while "", "256", "-1"
// and "1000" fail and leave value as it was.
bool ParseByte(const std::string& text, uint8_t& value) {
    if (text.empty() || text.size() > 3) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 255) return false;
    value = static_cast<uint8_t>(v);
    return true;
}

struct TScanner {
    const TScanOptions& Options;
    TScanResult Result;
    // Entries counts every directory entry seen across the whole scan, recursion included;
    // ProgressCalls numbers the progress callbacks from 1.
    int Entries = 0, ProgressCalls = 0;

    // Once canceled, the result stays canceled even if the flag is cleared later.
    bool Stopped() {
        if (Options.Cancel && Options.Cancel->load(std::memory_order_relaxed)) Result.Canceled = true;
        return Result.Canceled;
    }

    void Scan(const fs::path& folder, const TNodeInfo& proto, int depth) {
        std::error_code ec;
        // A folder that cannot be opened adds nothing and reports no error.
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        if (ec) return;
        struct TEntry {
            fs::path Path;
            bool Folder, Link;
        };
        // All entries are gathered before any is judged, so every script stem in the folder is
        // known by the time its wave files are met.
        std::vector<TEntry> entries;
        std::set<std::string> scripts;  // upper-case stems of the ".PX" files here
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            // With 256 entries between calls, the 512th entry makes the second call.
            if (++Entries % kProgressEvery == 0 && Options.Progress) Options.Progress(++ProgressCalls);
            if (Stopped()) return;
            std::error_code e2;
            // An entry whose type cannot be read counts as a file.
            const bool folder = it->is_directory(e2);
            entries.push_back({it->path(), folder, it->is_symlink(e2)});
            if (!folder && Upper(it->path().extension().string()) == ".PX")
                scripts.insert(Upper(it->path().stem().string()));
        }
        // Folders marked as project lists show only .QXP files; all others show .PX scripts plus
        // the sound types below.
        const std::string ownType = proto.FileType == TNodeInfo::ListsProjects ? ".QXP" : ".PX";
        for (const TEntry& e : entries) {
            if (Stopped()) return;
            const std::string name = e.Path.filename().string();
            if (e.Folder) {
                if (Options.NoDir) {
                    // Subfolders add their files at the same level; symbolic links to folders are
                    // not followed, and nesting deeper than 64 levels is left out.
                    if (!e.Link && depth < kMaxFlattenDepth) Scan(e.Path, proto, depth + 1);
                    continue;
                }
                TNodeInfo node;
                node.Path = e.Path.string();
                // The leading space marks folder captions; it also sorts them before captions
                // starting with a letter or digit, since a space is below both.
                node.Caption = " " + name;
                node.Kind = TNodeInfo::Folder;
                node.Level = proto.Level;
                // Six more per level, capped to fit a byte: level 0 gives 6, level 2 gives 18.
                node.Indent = static_cast<uint8_t>(std::min(6 * proto.Level + 6, 255));
                node.FileType = proto.FileType;
                node.ColIndex = proto.ColIndex;
                ReadNodeDescription(node, Options.Language);
                Result.Nodes.push_back(std::move(node));
                continue;
            }
            const std::string ext = Upper(e.Path.extension().string());
            std::string caption;
            if (ext == ownType) {
                caption = name;
            } else if (proto.FileType == TNodeInfo::ListsProjects) {
                continue;
            } else if (ext == ".WAV") {
                // A wave beside a script of the same stem is hidden and the script listed instead:
                // "Beat.px" hides "BEAT.WAV".
                if (scripts.count(Upper(e.Path.stem().string()))) continue;
                caption = e.Path.stem().string();
            } else if (ext == ".XI" || ext == ".SYN" || ext == ".KST" || ext == ".QPR" || ext == ".FLAC" ||
                       ext == ".OGG" || ext == ".MP3") {
                caption = name;
            } else {
                continue;
            }
            TNodeInfo node;
            node.Path = e.Path.string();
            node.Caption = caption;
            node.Kind = proto.FileType;
            node.Level = proto.Level;
            node.FileType = proto.FileType;
            node.ColIndex = proto.ColIndex;
            ReadNodeDescription(node, Options.Language);
            Result.Nodes.push_back(std::move(node));
            // Found counts files only, never folders.
            ++Result.Found;
        }
    }
};

} // namespace

void ReadNodeDescription(TNodeInfo& node, int language) {
    std::ifstream in(node.Path + ".nfo", std::ios::binary);
    if (!in) return;
    // At most 64 KiB of the description is read; anything past that is ignored.
    std::string text(static_cast<size_t>(kMaxDescriptionBytes), '\0');
    in.read(text.data(), kMaxDescriptionBytes);
    text.resize(static_cast<size_t>(in.gcount()));
    // Language 3 reads the key "Name_3".
    const std::string nameKey = "Name_" + std::to_string(language);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Lines are split at the first '=', and keys are compared as written, blanks included; a
        // later line with the same key wins.
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "Tip") {
            node.Tip = value;
        } else if (key == nameKey) {
            node.Caption = node.Kind == TNodeInfo::Folder ? " " + value : value;
        } else if (key == "ColIndex") {
            // A malformed ColIndex keeps the one inherited from the parent.
            ParseByte(value, node.ColIndex);
        } else if (key == "FileType") {
            // Any FileType value, whatever it says, marks the node as a list of projects.
            node.FileType = TNodeInfo::ListsProjects;
        }
    }
}

TScanResult ScanSampleFolder(const std::string& path, const TNodeInfo* parent, const TScanOptions& options) {
    TNodeInfo proto;
    if (parent) {
        proto.FileType = parent->FileType;
        proto.ColIndex = parent->ColIndex;
        // Only the type, colour index and level pass from the parent; a top-level scan starts from
        // a default node.
        proto.Level = parent->Level + 1;
    }
    TScanner scanner{options, {}};
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    scanner.Scan(folder, proto, 0);
    return std::move(scanner.Result);
}

void SortByCaption(std::vector<TNodeInfo>& nodes) {
    // The sort is stable, so equal captions keep their scan order; characters compare without
    // case, and a caption that is a prefix of another comes first.
    std::stable_sort(nodes.begin(), nodes.end(), [](const TNodeInfo& a, const TNodeInfo& b) {
        return std::lexicographical_compare(a.Caption.begin(), a.Caption.end(), b.Caption.begin(), b.Caption.end(),
                                            [](char x, char y) {
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    });
}

std::string ScanProgressText(int call) {
    // Shows 0 to 16 dots and starts over after 16: call 20 shows three dots, and a negative call
    // shows none.
    return QT_TRANSLATE_NOOP("Pulsaro", "Looking for samples") + std::string(static_cast<size_t>(std::max(call, 0) % 17), '.');
}

std::string ScanResultText(const TScanResult& result) {
    // A cancel is reported even when files were found.
    if (result.Canceled) return QT_TRANSLATE_NOOP("Pulsaro", "Search canceled");
    if (result.Found > 0) {
        std::string text = QT_TRANSLATE_NOOP("Pulsaro", "Found %1 files");
        return text.replace(text.find("%1"), 2, std::to_string(result.Found));
    }
    // No files and no cancel give an empty text.
    return {};
}

// The width is clamped between the folded width and 300.
int ClampBrowserWidth(int width) { return std::clamp(width, kFoldedBrowserWidth, 300); }

int FoldFrameWidth(int frame, int unfoldedWidth) {
    const double k = std::clamp(frame, 0, kFoldFrames);
    // The width eases along a double sine after the frame is clamped to 0..kFoldFrames: frame 0
    // gives 0 and the folded width, frame 6 gives about 0.896, and frame 12 gives 1 and the full
    // width.
    const double s = std::sin(std::numbers::pi / 2 * std::sin(k * std::numbers::pi / 24));
    return kFoldedBrowserWidth + static_cast<int>(std::lround(s * (unfoldedWidth - kFoldedBrowserWidth)));
}

} // namespace pulsaro
