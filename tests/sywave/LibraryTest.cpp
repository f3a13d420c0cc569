// libsywave.so as the program uses it: opened with dlopen, functions found by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PresetBuilder.h"
#include "support/TempDir.h"
#include "sywave/SywavePublic.h"

using namespace sywave;
using namespace sywave::test;

namespace {

// Opens the library with dlopen and looks up each entry point by name, typed from the public
// declarations so that a signature change breaks the build. A pointer stays null if the open or
// its lookup fails, and the tests check for that before any call.
struct Library {
    void* Module = nullptr;
    decltype(&::createPreset) Create = nullptr;
    decltype(&::deletePreset) Delete = nullptr;
    decltype(&::loadPreset) Load = nullptr;
    decltype(&::genPreset) Gen = nullptr;
    decltype(&::testPreset) Test = nullptr;
    decltype(&::getLastLoadError) LastError = nullptr;

    Library() {
        // RTLD_NOW resolves every symbol at open time, so a library with unresolved references
        // fails here rather than at its first call.
        Module = dlopen(SYWAVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (Module == nullptr) return;
        Create = reinterpret_cast<decltype(Create)>(dlsym(Module, "createPreset"));
        Delete = reinterpret_cast<decltype(Delete)>(dlsym(Module, "deletePreset"));
        Load = reinterpret_cast<decltype(Load)>(dlsym(Module, "loadPreset"));
        Gen = reinterpret_cast<decltype(Gen)>(dlsym(Module, "genPreset"));
        Test = reinterpret_cast<decltype(Test)>(dlsym(Module, "testPreset"));
        LastError = reinterpret_cast<decltype(LastError)>(dlsym(Module, "getLastLoadError"));
    }
    ~Library() {
        if (Module != nullptr) dlclose(Module);
    }
};

// Points HOME and the XDG configuration at a scratch folder for the test's lifetime.
struct ScratchHome {
    pulsaro::test::TTempDir Dir;
    std::string OldHome, OldConfig;
    ScratchHome() {
        if (const char* h = std::getenv("HOME")) OldHome = h;
        if (const char* c = std::getenv("XDG_CONFIG_HOME")) OldConfig = c;
        setenv("HOME", Dir.Path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
        // An inherited desktop setting is removed so it cannot steer where the test's files land.
        unsetenv("XDG_DESKTOP_DIR");
    }
    ~ScratchHome() {
        // HOME is always set back, to an empty string if it had no value before. XDG_CONFIG_HOME
        // is removed again if it had no value before.
        setenv("HOME", OldHome.c_str(), 1);
        if (OldConfig.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", OldConfig.c_str(), 1);
    }
};

} // namespace

// These pin the size and field offsets of the info structure, so any layout change fails the
// build.
static_assert(sizeof(TSynthoraPresetInfo) == 72);
static_assert(offsetof(TSynthoraPresetInfo, Data) == 8);
static_assert(offsetof(TSynthoraPresetInfo, Note) == 24);
static_assert(offsetof(TSynthoraPresetInfo, Progress) == 40);
static_assert(offsetof(TSynthoraPresetInfo, Counter) == 64);

TEST(SywaveLibrary, RendersThroughDlopen) {
    Library lib;
    ASSERT_NE(lib.Module, nullptr) << dlerror();
    ASSERT_TRUE(lib.Create && lib.Delete && lib.Load && lib.Gen && lib.Test && lib.LastError);
    auto fn = reinterpret_cast<int32_t (*)()>(dlsym(lib.Module, "fnSynthoraLoader"));
    auto var = static_cast<int32_t*>(dlsym(lib.Module, "nSynthoraLoader"));
    ASSERT_TRUE(fn && var);
    EXPECT_EQ(fn(), 42);
    EXPECT_EQ(*var, 0);

    ScratchHome home;
    PresetBuilder b;
    // Builds a preset with notes on steps 0 and 4 only.
    b.Step(0, 45).Step(4, 48);
    b.Write(home.Dir / "riff.syn");
    SynthoraHandle h = lib.Create();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(lib.Load(h, (home.Dir / "riff.syn").c_str()), 0);
    TSynthoraPresetInfo info{};
    info.Size = 40;
    info.Note = -1;
    info.Tempo = 120;
    info.Bars = 1;
    ASSERT_EQ(lib.Gen(h, &info), 1);
    // One bar at tempo 120 must give 88200 frames of two values each and report the sequencer
    // flag.
    EXPECT_EQ(info.SampleCount, 2 * 88200);
    EXPECT_EQ(info.Bars, 1);
    EXPECT_EQ(info.Flags, SynthoraFlagSequencer);
    ASSERT_NE(info.Data, nullptr);

    // The debug dump goes to the desktop folder named in user-dirs.dirs, else to the home folder.
    ASSERT_EQ(lib.Test(h), 1);
    // Without a user-dirs.dirs file, the dump lands in the scratch home at two bytes per value.
    EXPECT_EQ(std::filesystem::file_size(home.Dir / "DULL.PCM"), 2u * info.SampleCount);
    std::filesystem::create_directories(home.Dir / "config");
    std::filesystem::create_directories(home.Dir / "Schreibtisch");
    // The written line names Schreibtisch under HOME as the desktop folder, so the second dump
    // must land there.
    WriteBytes(home.Dir / "config/user-dirs.dirs",
               std::vector<uint8_t>({'X', 'D', 'G', '_', 'D', 'E', 'S', 'K', 'T', 'O', 'P', '_', 'D', 'I', 'R', '=', '"',
                                     '$', 'H', 'O', 'M', 'E', '/', 'S', 'c', 'h', 'r', 'e', 'i', 'b', 't', 'i', 's',
                                     'c', 'h', '"', '\n'}));
    ASSERT_EQ(lib.Test(h), 1);
    EXPECT_TRUE(std::filesystem::exists(home.Dir / "Schreibtisch/DULL.PCM"));
    lib.Delete(h);
}

TEST(SywaveLibrary, LegacyPresetGoesToTheLegacyLibrary) {
    Library lib;
    ASSERT_NE(lib.Module, nullptr) << dlerror();
    pulsaro::test::TTempDir dir;
    PresetBuilder old;
    old.Major = 1;
    old.Write(dir / "old.syn");
    SynthoraHandle h = lib.Create();
    // A preset with major version 1 fails to load with error 2, and generation then has nothing to
    // render.
    EXPECT_EQ(lib.Load(h, (dir / "old.syn").c_str()), 0);
    EXPECT_EQ(lib.LastError(h), 2u);
    TSynthoraPresetInfo info{};
    EXPECT_EQ(lib.Gen(h, &info), 0);
    lib.Delete(h);
    // The stand-in beside libsywave.so was bound to answer.
    const std::string legacy = std::filesystem::path(SYWAVE_LIBRARY).parent_path() / "libsywave16.so";
    // RTLD_NOLOAD returns a handle only for a library already loaded, so success shows the legacy
    // load opened libsywave16.so. dlclose drops the extra reference this call took.
    void* bound = dlopen(legacy.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(bound, nullptr);
    if (bound != nullptr) dlclose(bound);
}
