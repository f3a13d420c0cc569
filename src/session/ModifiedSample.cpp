#include "session/ModifiedSample.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/WaveWriter.h"
#include "session/SongSession.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace fs = std::filesystem;

std::string ModifiedSampleName(const std::string& samplePath) {
    const fs::path path(samplePath);
    const std::string stem = path.stem().string();
    for (long n = 2;; ++n) {
        const fs::path candidate = path.parent_path() / (stem + "_" + std::to_string(n) + ".wav");
        // A name that cannot even be checked (no access to the folder) is offered as it is: the
        // save then reports why it failed. A link counts as a file even when it leads nowhere.
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error))) return candidate.string();
    }
}

std::string ModifiedSampleName(const TSongSession& session, int index) {
    const TChannel* channel = session.Song.FindChannel(index);
    if (!channel || channel->SampleFile.empty()) return {};
    return ModifiedSampleName(session.Search.Resolve(channel->SampleFile));
}

int SaveModifiedSample(const TSongSession& session, int index, const std::string& fileName, std::string* error) {
    const TChannel* channel = session.Song.FindChannel(index);
    if (!channel || !channel->Sample.Data || channel->Sample.Length <= 0) {
        if (error) *error = QT_TRANSLATE_NOOP("Pulsaro", "The channel has no sample to save.");
        return EINVAL;
    }
    return SaveSampleAsWAV(&channel->Sample, fileName, error);
}

} // namespace pulsaro
