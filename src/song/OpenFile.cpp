/*
 * Opens a file the user chose: a Hydrogen kit folder or file, a beat-grid file, a zipped loop
 * package or a project. Imports go through the callbacks in TOpenOptions. ExtractZip unpacks a zip
 * into the emptied temporary folder after size, ratio and free-space checks, and its
 * alphabetically first .qxp is then loaded like any project. Errors are shown to the user and
 * returned as result codes.
 */
#include "song/OpenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/TempFolder.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Loops over partial writes and retries when a signal interrupts the call. A zero or failed write
// gives up.
bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

// Copies one archive entry into `target`, created anew (never through a link left there).
bool ExtractEntry(zip_t* archive, zip_uint64_t index, const fs::path& target) {
    zip_file_t* in = zip_fopen_index(archive, index, 0);
    if (!in) return false;
    ::unlink(target.c_str());
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    char buffer[1 << 16];
    while (ok) {
        const zip_int64_t got = zip_fread(in, buffer, sizeof buffer);
        // A read error fails the entry; a read of zero marks the end.
        if (got < 0) ok = false;
        if (got <= 0) break;
        ok = WriteAll(fd, buffer, static_cast<size_t>(got));
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    zip_fclose(in);
    // A partly written file is removed.
    if (!ok) ::unlink(target.c_str());
    return ok;
}

// The number of playlist bars in use: the highest non-empty cell + 1.
int PlaylistBars(const TSong& song) {
    // Cells 0 and 5 in use give 6 bars; an empty playlist gives 0.
    for (int bar = kPlaylistCells - 1; bar >= 0; --bar)
        if (!song.Playlist[bar].empty()) return bar + 1;
    return 0;
}

} // namespace


bool ExtractZip(const std::string& zipFile, const std::string& folder, std::string* why) {
    int error = 0;
    zip_t* archive = zip_open(zipFile.c_str(), ZIP_RDONLY, &error);
    // An archive that cannot be opened fails with `why` left empty, so OpenFile shows no message.
    if (!archive) return false;
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The sizes the archive declares, checked before anything is written (the reader never
    // returns more than an entry declares).
    long long total = 0;
    // Each entry adds at most kMaxUnpackedBytes + 1, and the loop stops once the total passes the
    // limit, so the sum cannot overflow.
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            ok = false;
        else
            total += static_cast<long long>(std::min<zip_uint64_t>(st.size, kMaxUnpackedBytes + 1));
        if (total > kMaxUnpackedBytes) break;
    }
    std::error_code ec;
    const long long packed = static_cast<long long>(fs::file_size(zipFile, ec));
    // A negative result skips the free-space test below.
    const long long free = FreeBytes(folder);
    std::string refusal;
    // The ratio test applies only above kUnpackRatioFreeBytes and when the archive's own size
    // could be read. packed is raised to at least 1 before dividing.
    if (total > kMaxUnpackedBytes || (total > kUnpackRatioFreeBytes && !ec && total / std::max(packed, 1ll) > kMaxUnpackRatio))
        refusal = TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|This zipped archive would unpack to %1 MB or more, "
                                                            "more than a loop package holds: it is not opened."),
                               {std::to_string(total >> 20)});
    else if (free >= 0 && total > free)
        refusal = TextWithArgs(
            QT_TRANSLATE_NOOP("Pulsaro", "Error|There is not enough free space to unpack this zipped archive (%1 MB needed)."),
            {std::to_string(total >> 20)});
    if (!refusal.empty()) {
        if (why) *why = refusal;
        zip_discard(archive);
        return false;
    }
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const char* entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) {
            ok = false;
            break;
        }
        // The file name only: folders inside the archive, "..", absolute names and drive letters
        // are all dropped, so nothing lands outside the folder.
        std::string name(entry);
        // Everything up to the last slash, backslash or colon is cut, so "a/../b.wav" and
        // "C:b.wav" both become "b.wav".
        const auto cut = name.find_last_of("/\\:");
        if (cut != std::string::npos) name.erase(0, cut + 1);
        if (name.empty() || name == "." || name == "..") continue;  // a folder entry
        ok = ExtractEntry(archive, static_cast<zip_uint64_t>(i), fs::path(folder) / name);
    }
    // The archive was opened read-only, so discarding it only releases it.
    zip_discard(archive);
    return ok;
}

// Lower-cased extension with its dot: "Loop.QXP" gives ".qxp".
std::string Extension(const std::string& fileName) { return Lower(fs::path(fileName).extension().string()); }

bool IsHydrogenFile(const std::string& fileName) {
    const std::string ext = Extension(fileName);
    return ext == ".h2song" || ext == ".h2drumkit" || Lower(fs::path(fileName).filename().string()) == "drumkit.xml";
}

int OpenFile(TSong& song, const std::string& fileName, const TOpenOptions& options, std::string* projectPath) {
    TUserInterface& ui = *song.UI;
    // A folder is accepted only when Hydrogen import is available and the folder holds
    // drumkit.xml, which is then opened in its place.
    std::error_code ec;
    // A Hydrogen kit is also named by its folder.
    if (options.ImportHydrogen && fs::is_directory(fileName, ec) && fs::is_regular_file(fs::path(fileName) / "drumkit.xml", ec))
        return OpenFile(song, (fs::path(fileName) / "drumkit.xml").string(), options, projectPath);
    if (!fs::is_regular_file(fileName, ec)) {
        if (fs::exists(fileName, ec)) {
            ui.Message(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|%1 is not a file."), {fileName}), TUserInterface::Ok);
            return OpenNotAFile;
        }
        ui.Message(QT_TRANSLATE_NOOP("Pulsaro", "Error|The file doesn't exist or has been moved."), TUserInterface::Ok);
        return OpenMissing;
    }
    const std::string ext = Extension(fileName);
    if (ext == ".zgr") {
        if (options.ImportGrid) {
            // The new song starts on its first channel, as a project does.
            const int result = options.ImportGrid(song, fileName);
            // Only a full load selects channel 0. Any other result code is passed back unchanged.
            if (result == ProjectLoaded) song.Select(0);
            return result;
        }
        ui.Message(QT_TRANSLATE_NOOP("Pulsaro", "Error|Beat-grid files (.zgr) can't be opened by this version."), TUserInterface::Ok);
        return OpenNotAvailable;
    }
    if (IsHydrogenFile(fileName)) {
        if (options.ImportHydrogen) {
            const int result = options.ImportHydrogen(song, fileName);
            if (result == ProjectLoaded) song.Select(0);
            return result;
        }
        ui.Message(QT_TRANSLATE_NOOP("Pulsaro", "Error|Hydrogen songs and kits can't be opened by this version."), TUserInterface::Ok);
        return OpenNotAvailable;
    }
    std::string project = fileName;
    if (ext == ".zip") {
        const std::string temp = TemporaryFolder();
        // The temporary folder is emptied before unpacking, and again after a failed unpack.
        if (temp.empty() || !EmptyFolder(temp)) return OpenZipFailed;
        ui.ShowHint(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Unzipping: %1"), {Lower(fs::path(fileName).filename().string())}));
        std::string why;
        if (!ExtractZip(fileName, temp, &why)) {
            EmptyFolder(temp);
            if (!why.empty()) ui.Message(why, TUserInterface::Ok);
            return OpenZipFailed;
        }
        // Only the top level of the temporary folder is scanned, since ExtractZip writes nothing
        // deeper.
        std::vector<std::string> projects;
        for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec))
            if (Extension(it->path().string()) == ".qxp" && it->is_regular_file(ec)) projects.push_back(it->path().string());
        if (projects.empty()) {
            ui.Message(QT_TRANSLATE_NOOP("Pulsaro", "Error|Couldn't find any QXP file in this zipped archive."), TUserInterface::Ok);
            return OpenNoProjectInZip;
        }
        // With several projects the smallest path by byte comparison wins, so "A.qxp" comes before
        // "b.qxp".
        project = *std::min_element(projects.begin(), projects.end());
    }
    const int result = LoadProject(song, project, options.Load);
    if (result == ProjectTooLarge) {
        ui.Message(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|The file is too large to be a QXP file (over %1 MB)."),
                                {std::to_string(kMaxProjectBytes >> 20)}),
                   TUserInterface::Ok);
        return result;
    }
    if (result != ProjectLoaded) {
        ui.Message(QT_TRANSLATE_NOOP("Pulsaro", "Error|Error while reading the QXP file\rwhich may be corrupted."), TUserInterface::Ok);
        return result;
    }
    // For a zip this is the unpacked project in the temporary folder, not the archive.
    if (projectPath) *projectPath = project;
    song.Select(0);
    ui.ShowHint(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Loop loaded... (%1 bars)"), {std::to_string(PlaylistBars(song))}));
    song.Modified = false;
    return ProjectLoaded;
}

} // namespace pulsaro
