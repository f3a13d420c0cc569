// ExtractHydrogenArchive on arbitrary bytes, written to a file and unpacked into a fresh folder.
// Besides the sanitizers: nothing may appear beside the folder, and nothing inside it may be a
// link; a refused archive leaves a message.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "import/HydrogenFormat.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own holding the input file and the unpacking folder, removed at exit.
struct TPlace {
    fs::path Base = fs::temp_directory_path() / ("pulsaro-fuzz-h2archive-" + std::to_string(::getpid()));
    fs::path Input = Base / "input.h2drumkit";
    fs::path Folder = Base / "unpacked";
    TPlace() {
        std::error_code ec;
        fs::remove_all(Base, ec);
        fs::create_directories(Base, ec);
    }
    ~TPlace() {
        std::error_code ec;
        fs::remove_all(Base, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TPlace place;
    std::error_code ec;
    fs::remove_all(place.Folder, ec);
    fs::create_directories(place.Folder, ec);
    {
        std::ofstream out(place.Input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string why;
    if (!pulsaro::ExtractHydrogenArchive(place.Input.string(), place.Folder.string(), &why) && why.empty())
        std::abort();
    for (const auto& entry : fs::directory_iterator(place.Base))
        if (entry.path() != place.Input && entry.path() != place.Folder) std::abort();
    for (const auto& entry : fs::recursive_directory_iterator(place.Folder))
        if (entry.is_symlink() || !(entry.is_regular_file() || entry.is_directory())) std::abort();
    fs::remove_all(place.Folder, ec);
    return 0;
}
