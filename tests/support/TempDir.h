#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pulsaro::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TTempDir {
    std::filesystem::path Path;
    TTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pulsaro-test-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string operator/(const std::string& name) const { return (Path / name).string(); }
};

} // namespace pulsaro::test
