#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pulsaro {

// One node of the sample browser's tree.
struct TNodeInfo {
    enum : uint8_t { Folder = 0, SampleFile = 1, ProjectFile = 2 };
    enum : uint8_t { ListsSamples = 1, ListsProjects = 2 };
    std::string Path;     // the file, or the folder without a trailing separator
    std::string Caption;  // folders: a leading blank, so that they sort before files
    std::string Tip;      // shown in the hint bar while the mouse is over the node
    uint8_t Indent = 0;   // folders: caption indent in pixels, 6 x level + 6 (root folders 0)
    uint8_t Kind = Folder;
    uint8_t FileType = ListsSamples;  // folders: which files it lists; inherited by sub-folders
    uint8_t ColIndex = 0;             // folders: caption colour index; inherited by sub-folders
    bool Scanned = false;             // folders: the content has been read
    int Level = 0;                    // depth below the tree's first level
};

// Applies the companion description "<Path>.nfo" of a node, when there is one: its lines are
// key=value pairs; "Tip" sets the tip, "Name_<language>" the caption (a folder's with a leading
// blank), "ColIndex" the colour index (a value that is not a number 0..255 is ignored), and
// "FileType" with any value makes the node list project files. At most 64 KiB are read.
void ReadNodeDescription(TNodeInfo& node, int language);

struct TScanOptions {
    bool NoDir = false;  // sub-folders' files are listed directly under the scanned folder
    int Language = 0;    // 0 English, 1 French, 2 Dutch, 3 German: picks the "Name_n" key
    // Called after every 256th entry seen with the count of such calls so far (1, 2, ...).
    std::function<void(int)> Progress;
    // Polled at every entry; set it to stop the scan. May be null.
    const std::atomic<bool>* Cancel = nullptr;
};

struct TScanResult {
    std::vector<TNodeInfo> Nodes;  // in no particular order; SortByCaption orders them
    int Found = 0;                 // files listed
    bool Canceled = false;
};

// Lists one folder as the browser shows it. `parent` gives FileType, ColIndex and level of the
// new nodes; without one the folder lists samples at the tree's first level. Sub-folders become
// unscanned folder nodes, or with NoDir are scanned into the same list (symbolic links to folders
// are not followed there). Files, by upper-case extension: ".PX" in a sample folder and ".QXP" in
// a project folder are listed with extension; a project folder lists nothing else; a sample
// folder lists ".WAV" without extension unless a ".PX" of the same name lies beside it, and
// ".XI", ".SYN", ".KST", ".QPR", ".FLAC", ".OGG", ".MP3" with extension. Every new node reads its
// description. A folder that cannot be read gives no nodes. Any thread.
TScanResult ScanSampleFolder(const std::string& path, const TNodeInfo* parent, const TScanOptions& options);

// Orders nodes alphabetically by caption, ignoring case (a leading blank puts folders first).
void SortByCaption(std::vector<TNodeInfo>& nodes);

// The hint-bar text for the n-th progress call of a scan: "Looking for samples" and a row of
// dots one longer each time, starting again from none after 16.
std::string ScanProgressText(int call);

// The hint-bar text at the end of a scan: "Search canceled", "Found N files" or "".
std::string ScanResultText(const TScanResult& result);

// The browser's width when its edge is dragged to `width` pixels.
int ClampBrowserWidth(int width);
constexpr int kFoldedBrowserWidth = 13;
constexpr int kFoldFrames = 12;
// The browser's width in frame k (0 folded .. 12 open) of the folding animation.
int FoldFrameWidth(int frame, int unfoldedWidth);

// Files larger than this many bytes are not previewed from the browser.
constexpr int64_t kMaxPreviewBytes = 4194304;

} // namespace pulsaro
