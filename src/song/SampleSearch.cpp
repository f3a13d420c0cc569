/*
 * Maps sample names as a song stores them to file paths and back, and searches for samples that
 * are missing. Find first resolves the stored name; when no file is there, it runs one
 * TFolderSearch over the last found folder, the project folder and then each search folder, so
 * visited folders and a cancel carry over between those steps. The search reports progress and
 * checks for a cancel through the TUserInterface.
 */
#include "song/SampleSearch.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// ASCII letters only; other bytes, including UTF-8 sequences, stay as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing on an unreadable path.
    return fs::is_regular_file(p, ec);
}

// Deepest folder nesting the search descends into; guards against pathological trees.
constexpr int kMaxSearchDepth = 64;

class TFolderSearch {
public:
    TFolderSearch(const std::string& name, TUserInterface& ui) : Name(name), LowerName(Lower(name)), UI(ui) {
        Hint = LowerName;
    }

    // Looks for the file directly in `folder`; with `recursive`, then in its sub-folders, depth
    // first in name order. Returns the path found or "".
    std::string Search(const fs::path& folder, bool recursive, int depth = 0) {
        // Once cancelled, every later call returns "" at once.
        if (Cancelled || folder.empty()) return {};
        if (UI.SearchCancelled()) {
            Cancelled = true;
            return {};
        }
        std::error_code ec;
        // Each real folder once, so that symbolic links cannot make the search go round.
        const fs::path real = fs::canonical(folder, ec);
        // canonical also fails for folders that do not exist, which then yield "".
        if (ec || !fs::is_directory(real, ec) || !Visited.insert(real.string()).second) return {};
        Hint += '.';
        UI.ShowHint(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Locating: %1"), {Hint}));
        // A cheap exact-case check comes before the case-insensitive scan of the folder.
        if (IsFile(real / Name)) return (real / Name).string();
        std::vector<fs::path> subfolders;
        std::string match;
        for (fs::directory_iterator it(real, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            const fs::directory_entry& e = *it;
            std::error_code ec2;
            if (e.is_directory(ec2)) {
                if (recursive) subfolders.push_back(e.path());
            } else if (match.empty() && Lower(e.path().filename().string()) == LowerName && e.is_regular_file(ec2)) {
                match = e.path().string();
            }
        }
        if (!match.empty()) return match;
        // A folder at kMaxSearchDepth still gets its own files checked, but its sub-folders are
        // not searched.
        if (!recursive || depth >= kMaxSearchDepth) return {};
        std::sort(subfolders.begin(), subfolders.end());
        for (const fs::path& sub : subfolders) {
            std::string found = Search(sub, true, depth + 1);
            // A cancel also ends the walk here, passing "" back up the recursion.
            if (!found.empty() || Cancelled) return found;
        }
        return {};
    }

private:
    std::string Name, LowerName, Hint;  // Hint: the name, with a dot for every folder searched
    TUserInterface& UI;
    std::set<std::string> Visited;
    bool Cancelled = false;
};

} // namespace

std::string SampleBaseName(const std::string& stored) {
    // cut.base() points just after the last separator, or at the start when there is none; e.g.
    // "\DrumKits\Kick.wav" gives "Kick.wav".
    const auto cut = std::find_if(stored.rbegin(), stored.rend(), IsSeparator);
    return std::string(cut.base(), stored.end());
}

std::string TSampleSearch::Resolve(const std::string& stored) const {
    if (stored.empty()) return {};
    std::string name = stored;
    // Backslashes are converted only for names that start with one.
    if (stored[0] == '\\') std::replace(name.begin(), name.end(), '\\', '/');
    if (!IsSeparator(stored[0])) return name;
    if (!SamplesFolder.empty()) {
        // Leading slashes are stripped because appending an absolute path to a std::filesystem
        // path replaces it instead of joining.
        size_t first = name.find_first_not_of('/');
        const fs::path inside = fs::path(SamplesFolder) / name.substr(first == std::string::npos ? name.size() : first);
        // A name that also exists as an absolute path wins only when the samples folder lacks it.
        if (IsFile(inside) || stored[0] == '\\' || !IsFile(name)) return inside.string();
    }
    return name;
}

std::string TSampleSearch::StoredName(const std::string& path) const {
    // Without a samples folder every path is stored unchanged.
    if (path.empty() || SamplesFolder.empty()) return path;
    const fs::path folder = fs::path(SamplesFolder).lexically_normal();
    const fs::path file = fs::path(path).lexically_normal();
    const fs::path rel = file.lexically_relative(folder);
    // An empty or ".."-led relative path means the file lies outside the folder; e.g. folder
    // "/s/Samples" and file "/s/Samples/Drums/Kick.wav" give "/Drums/Kick.wav".
    if (rel.empty() || *rel.begin() == "..") return path;
    std::string stored = "/";
    stored += rel.generic_string();
    return stored;
}

std::string TSampleSearch::Find(const std::string& stored, const std::string& projectFolder, TUserInterface& ui) {
    const std::string resolved = Resolve(stored);
    if (resolved.empty()) return {};
    // A file that exists where the name points is returned without touching LastFoundFolder.
    if (IsFile(resolved)) return resolved;
    const std::string name = SampleBaseName(stored);
    std::string found;
    if (!name.empty() && name != "." && name != "..") {
        TFolderSearch search(name, ui);
        // An empty LastFoundFolder makes this call return "" at once.
        found = search.Search(LastFoundFolder, false);
        if (found.empty()) found = search.Search(projectFolder, false);
        for (size_t i = 0; found.empty() && i < SearchFolders.size(); ++i) found = search.Search(SearchFolders[i], true);
    }
    LastFoundFolder = found.empty() ? std::string() : fs::path(found).parent_path().string();
    return found;
}

} // namespace pulsaro
