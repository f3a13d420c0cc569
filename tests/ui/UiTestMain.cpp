// The window tests' main: one QApplication on the private Xvfb display for every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/OutsideLibrary.h"
#include "ui/Theme.h"

// Memory that the X, font and D-Bus libraries keep until exit; never our own code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libX11.so\nleak:libxcb\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time) needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    std::ifstream displayFile(PULSARO_TEST_DISPLAY_FILE);
    std::string number;
    if (displayFile >> number) setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("PULSARO_HOME", PULSARO_TEST_PROGRAM_FOLDER, 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    // The run-time libraries lie in the program folder, not beside the test program.
    pulsaro::TOutsideLibrary::SetFolder(PULSARO_TEST_PROGRAM_FOLDER);
    QApplication app(argc, argv);
    pulsaro::ui::ApplyTheme(app);
    return RUN_ALL_TESTS();
}
