/*
 * Checks the recent-file list rules: an added name goes first, its earlier copy is dropped and at
 * most eight names are kept, while at start-up the entries that are missing, are folders or repeat
 * an earlier one are removed.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "mainwindow/RecentFiles.h"

namespace pulsaro {
namespace {

using TList = std::vector<std::string>;

TEST(RecentFiles, MovesTheNameToTheFrontWithoutDuplicates) {
    const TList full = {"1", "2", "3", "4", "5", "6", "7", "8"};
    struct TCase {
        const char* what;
        TList before;
        std::string added;
        TList after;
    } cases[] = {
        {"into an empty list", {}, "a", {"a"}},
        {"already first", {"a", "b"}, "a", {"a", "b"}},
        {"fourth moves to the front", full, "4", {"4", "1", "2", "3", "5", "6", "7", "8"}},
        {"a new name drops the eighth", full, "n", {"n", "1", "2", "3", "4", "5", "6", "7"}},
        {"the eighth itself", full, "8", {"8", "1", "2", "3", "4", "5", "6", "7"}},
        {"an empty name changes nothing", {"a"}, "", {"a"}},
    };
    for (const TCase& c : cases) {
        TList list = c.before;
        AddRecentFile(list, c.added);
        EXPECT_EQ(list, c.after) << c.what;
    }
}

TEST(RecentFiles, StartUpDropsMissingFiles) {
    QTemporaryDir dir;
    const std::string a = dir.filePath("a.qxp").toStdString(), b = dir.filePath("b.qxp").toStdString();
    std::ofstream(a) << "x";
    std::ofstream(b) << "x";
    // The list holds an existing file, a missing one, a second existing file, a repeat of the
    // first and the folder itself; only the first copies of the two existing files stay, in their
    // order.
    TList list = {a, dir.filePath("gone.qxp").toStdString(), b, a, dir.path().toStdString()};
    DropMissingRecentFiles(list);
    EXPECT_EQ(list, (TList{a, b}));  // a folder is no file either; the duplicate goes
}

} // namespace
} // namespace pulsaro
