/*
 * Packs a project and the sample files its channels loaded as sound into a zip archive, or copies
 * those samples into a folder. PlanLoopPackage picks the entries, their names and the samples left
 * out. BuildLoopPackage runs it again, rewrites the saved project through RenamedProject when
 * entry names changed, and hands every entry to libzip while reporting through the user interface.
 */
#include "song/LoopPackage.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "song/Channel.h"
#include "song/ProjectFile.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

// The hint line while the archive is written: every fourth report adds a dot, up to three.
struct TZipProgress {
    // The struct lives on BuildLoopPackage's stack until after zip_close or zip_discard, so the
    // reference outlives every callback.
    TUserInterface& UI;
    int Reports = 0;
};

void ZipProgress(zip_t*, double, void* data) {
    auto& progress = *static_cast<TZipProgress*>(data);
    // Reports 0, 4, 8 and so on get through. After the increment Reports is 1, 5, 9, 13, 17, so
    // dots comes out 0, 1, 2, 3, 0.
    if (progress.Reports++ % 4 != 0) return;
    const int dots = (progress.Reports / 4) % 4;
    progress.UI.ShowHint(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Processing zip file%1"), {std::string(static_cast<size_t>(dots), '.')}));
}

std::string ZipError(zip_t* archive) {
    // A fixed text stands in when there is no archive or libzip has no message for it.
    const char* text = archive ? zip_strerror(archive) : nullptr;
    return text ? text : "the archive cannot be written";
}

} // namespace

namespace {

std::string LowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// A channel's sample counts only when the loader read it as sound.
bool LoadedAsSound(const TChannel& channel) { return channel.Sample.Length > 0 && channel.Sample.Data; }

// The saved project with the renamed channels pointing at their entries; empty when it cannot
// be read as a project.
std::vector<uint8_t> RenamedProject(const std::string& projectFile, const TPackagePlan& plan) {
    TSong saved;
    TProjectLoadOptions options;
    options.KeepMissingSamples = true;
    // The project is read back from disk, not taken from the song in memory. Any result but
    // ProjectLoaded gives the empty vector, which BuildLoopPackage reports as not a project.
    if (LoadProject(saved, projectFile, options) != ProjectLoaded) return {};
    for (const auto& [index, name] : plan.Renamed)
        if (index < saved.ChannelCount()) saved.Channel(index).SampleFile = name;
    return SaveProjectData(saved);
}

} // namespace

TPackagePlan PlanLoopPackage(const TSong& song, const std::string& projectFile, const TSampleSearch& search) {
    TPackagePlan plan;
    fs::path projectName = fs::path(projectFile).filename();
    if (LowerExtension(projectName) != ".qxp") projectName.replace_extension(".qxp");
    // Entry 0 is always the project, with its extension forced, so "loop.bak" becomes "loop.qxp".
    // Its name is reserved first, so no sample can take it.
    plan.Entries.push_back({projectFile, projectName.string()});
    std::set<std::string> names{projectName.string()};
    std::error_code ec;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const TChannel& channel = song.Channel(i);
        if (channel.SampleFile.empty()) continue;
        const std::string path = search.Resolve(channel.SampleFile);
        // A sample that did not load, or whose resolved path is not a regular file, is listed once
        // by its stored name and packs nothing.
        if (!LoadedAsSound(channel) || !fs::is_regular_file(path, ec)) {
            if (std::find(plan.LeftOut.begin(), plan.LeftOut.end(), channel.SampleFile) == plan.LeftOut.end())
                plan.LeftOut.push_back(channel.SampleFile);
            continue;
        }
        // The search starts past entry 0, so it matches samples only. Two channels that resolve to
        // one file share one entry and its name.
        auto same = std::find_if(plan.Entries.begin() + 1, plan.Entries.end(), [&](const TPackageEntry& e) { return e.File == path; });
        std::string name = same != plan.Entries.end() ? same->Name : fs::path(path).filename().string();
        if (same == plan.Entries.end()) {
            const fs::path file(name);
            // Counts up from 2 until the name is free: a second "kick.wav" becomes "kick (2).wav",
            // a third "kick (3).wav".
            for (int n = 2; names.count(name); ++n)
                name = file.stem().string() + " (" + std::to_string(n) + ")" + file.extension().string();
            names.insert(name);
            plan.Entries.push_back({path, name});
        }
        if (name != fs::path(path).filename().string()) plan.Renamed.emplace_back(i, name);
    }
    return plan;
}

std::string BuildLoopPackage(const TSong& song, const std::string& projectFile, const std::string& zipFile,
                             const TSampleSearch& search, TUserInterface& ui) {
    const TPackagePlan plan = PlanLoopPackage(song, projectFile, search);
    std::error_code ec;
    if (!fs::is_regular_file(projectFile, ec)) return "cannot read " + projectFile;
    // The project is packed as a project: a zipped song or a file of another kind is refused.
    std::vector<uint8_t> project;
    // A plain ".qxp" with no renames is packed straight from disk. Otherwise the rewritten bytes
    // take its place, and a file that does not load as a project stops the build before any
    // archive is opened.
    if (!plan.Renamed.empty() || LowerExtension(projectFile) != ".qxp") {
        project = RenamedProject(projectFile, plan);
        if (project.empty()) return projectFile + " is not a project file";
    }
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
        for (size_t i = 0; i < plan.Entries.size(); ++i) {
            const TPackageEntry& entry = plan.Entries[i];
            if (!fs::is_regular_file(entry.File, ec)) {
                failure = "cannot read " + entry.File;
                break;
            }
            // The rewritten project stays alive until zip_close reads it.
            zip_source_t* source = i == 0 && !project.empty()
                                       ? zip_source_buffer(archive, project.data(), project.size(), 0)
                                       : zip_source_file(archive, entry.File.c_str(), 0, -1);
            // When the add fails the source still belongs to the caller and is freed. When it
            // succeeds the archive owns it.
            const zip_int64_t index = source ? zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                if (source) zip_source_free(source);
                failure = ZipError(archive);
                break;
            }
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        }
        TZipProgress progress{ui};
        // Callbacks come at 1% steps during zip_close, which is when libzip reads, compresses and
        // writes the data.
        zip_register_progress_callback_with_state(archive, 0.01, &ZipProgress, nullptr, &progress);
        // After a failed add the unfinished archive is thrown away. When zip_close itself fails
        // the archive stays open and must still be discarded.
        if (!failure.empty()) {
            zip_discard(archive);
        } else if (zip_close(archive) != 0) {
            failure = ZipError(archive);
            zip_discard(archive);
        }
    }
    ui.ShowHint("");
    ui.SetBusy(false);
    // The left-out list is shown only when the archive was written, one name per "\r"-separated
    // line.
    if (failure.empty() && !plan.LeftOut.empty()) {
        std::string list;
        for (const std::string& name : plan.LeftOut) list += "\r" + name;
        ui.Message(TextWithArgs(
                       QT_TRANSLATE_NOOP("Pulsaro", "Warning|These samples were not loaded as sound and are not in the package:%1"),
                       {list}),
                   TUserInterface::Ok);
    }
    return failure;
}

int DistinctSampleCount(const TSong& song) {
    std::set<std::string> names;
    // Stored names count whether or not they loaded as sound, so this number can exceed what
    // CollectSamples copies.
    for (const auto& channel : song.Channels)
        if (!channel->SampleFile.empty()) names.insert(channel->SampleFile);
    return static_cast<int>(names.size());
}

std::string CollectSamplesText(const TSong& song) {
    return "Copy the " + std::to_string(DistinctSampleCount(song)) + " samples this project uses to...";
}

int CollectSamples(const TSong& song, const std::string& folder, const TSampleSearch& search,
                   std::vector<std::string>* leftOut) {
    int copied = 0;
    std::error_code ec;
    for (const auto& channel : song.Channels) {
        if (channel->SampleFile.empty()) continue;
        const fs::path source = search.Resolve(channel->SampleFile);
        if (!LoadedAsSound(*channel) || !fs::is_regular_file(source, ec)) {
            // Unlike the plan, names are not merged here: two channels with the same unloaded
            // sample add it twice.
            if (leftOut) leftOut->push_back(channel->SampleFile);
            continue;
        }
        const fs::path target = fs::path(folder) / source.filename();
        // symlink_status makes even a dangling link count as present. A second channel using the
        // same file is skipped here and not counted.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        // copy_options::none makes the copy fail rather than replace a file that appeared after
        // the check. A failed copy is simply not counted.
        if (fs::copy_file(source, target, fs::copy_options::none, ec)) ++copied;
    }
    return copied;
}

} // namespace pulsaro
