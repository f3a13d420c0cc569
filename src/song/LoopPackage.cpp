#include "song/LoopPackage.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "song/Channel.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "song/UserInterface.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

// The hint line while the archive is written: every fourth report adds a dot, up to three.
struct TZipProgress {
    TUserInterface& UI;
    int Reports = 0;
};

void ZipProgress(zip_t*, double, void* data) {
    auto& progress = *static_cast<TZipProgress*>(data);
    if (progress.Reports++ % 4 != 0) return;
    const int dots = (progress.Reports / 4) % 4;
    progress.UI.ShowHint("Processing zip file" + std::string(static_cast<size_t>(dots), '.'));
}

std::string ZipError(zip_t* archive) {
    const char* text = archive ? zip_strerror(archive) : nullptr;
    return text ? text : "the archive cannot be written";
}

} // namespace

std::vector<std::string> LoopPackageFiles(const TSong& song, const std::string& projectFile,
                                          const TSampleSearch& search) {
    std::vector<std::string> files{projectFile};
    std::error_code ec;
    for (const auto& channel : song.Channels) {
        if (channel->SampleFile.empty()) continue;
        const std::string path = search.Resolve(channel->SampleFile);
        if (!fs::is_regular_file(path, ec)) continue;
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
    return files;
}

std::string BuildLoopPackage(const TSong& song, const std::string& projectFile, const std::string& zipFile,
                             const TSampleSearch& search, TUserInterface& ui) {
    ui.SetBusy(true);
    int error = 0;
    zip_t* archive = zip_open(zipFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::string failure;
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        failure = zip_error_strerror(&ze);
        zip_error_fini(&ze);
    } else {
        std::set<std::string> names;
        std::error_code ec;
        for (const std::string& file : LoopPackageFiles(song, projectFile, search)) {
            const std::string name = fs::path(file).filename().string();
            if (!fs::is_regular_file(file, ec)) {
                failure = "cannot read " + file;
                break;
            }
            if (!names.insert(name).second) continue;
            zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
            const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                if (source) zip_source_free(source);
                failure = ZipError(archive);
                break;
            }
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        }
        TZipProgress progress{ui};
        zip_register_progress_callback_with_state(archive, 0.01, &ZipProgress, nullptr, &progress);
        if (!failure.empty()) {
            zip_discard(archive);
        } else if (zip_close(archive) != 0) {
            failure = ZipError(archive);
            zip_discard(archive);
        }
    }
    ui.ShowHint("");
    ui.SetBusy(false);
    return failure;
}

int DistinctSampleCount(const TSong& song) {
    std::set<std::string> names;
    for (const auto& channel : song.Channels)
        if (!channel->SampleFile.empty()) names.insert(channel->SampleFile);
    return static_cast<int>(names.size());
}

std::string CollectSamplesText(const TSong& song) {
    return "Copy the " + std::to_string(DistinctSampleCount(song)) + " samples this project uses to...";
}

int CollectSamples(const TSong& song, const std::string& folder, const TSampleSearch& search) {
    int copied = 0;
    std::error_code ec;
    for (const auto& channel : song.Channels) {
        if (channel->SampleFile.empty()) continue;
        const fs::path source = search.Resolve(channel->SampleFile);
        if (!fs::is_regular_file(source, ec)) continue;
        const fs::path target = fs::path(folder) / source.filename();
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (fs::copy_file(source, target, fs::copy_options::none, ec)) ++copied;
    }
    return copied;
}

} // namespace pulsaro
