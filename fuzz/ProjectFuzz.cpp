// libFuzzer target for the project reader. Besides crashes, leaks and hangs it checks that what
// the writer makes of a loaded song reads back to the same song (saving twice gives the same bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "song/ProjectFile.h"
#include "song/Song.h"

using namespace pulsaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TSong song;
    if (LoadProjectData(song, data, size) != ProjectLoaded) return 0;
    const std::vector<uint8_t> first = SaveProjectData(song);
    TSong again;
    if (LoadProjectData(again, first.data(), first.size()) != ProjectLoaded) std::abort();
    if (SaveProjectData(again) != first) std::abort();
    return 0;
}
