/*
 * Tests the desktop integration helpers against files written into temporary directories. The
 * helpers covered are quoting an executable path for a desktop entry's Exec line, writing the
 * desktop entry and MIME package files under a data directory, and checking or setting the default
 * application in a mimeapps.list file. Each test reads the written files back and looks for whole
 * lines, so it depends on the files' text rather than on the helpers' internals. Writes are
 * repeated to show that files are replaced and that an entry is never added twice.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ShellIntegration.h"
#include "support/TempDir.h"

namespace pulsaro {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes into a string; a file that cannot be opened gives back an empty
// string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates any missing parent directories first, so a path deep inside a fresh temporary directory
// can be written.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ShellIntegration, QuotesExecArguments) {
    // What the file holds: the argument in double quotes with ", `, $ and \ escaped, "%" doubled,
    // then every backslash doubled once more (the value is a string).
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/pulsaro", R"("/usr/bin/pulsaro")"},
        {"/opt/My Apps/pulsaro", R"("/opt/My Apps/pulsaro")"},
        {"/opt/a$b/pulsaro", R"("/opt/a\\$b/pulsaro")"},
        {"/opt/100%/pulsaro", R"("/opt/100%%/pulsaro")"},
        {"/opt/\"q\"/pulsaro", R"("/opt/\\"q\\"/pulsaro")"},
        {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
        {"/opt/`x`", R"("/opt/\\`x\\`")"},
    };
    // The path is printed on failure, so one bad case does not hide the others; e.g. a single
    // backslash becomes two when escaped and four once the string value doubles it again.
    for (const auto& [path, quoted] : cases) EXPECT_EQ(DesktopExecArgument(path), quoted) << path;
}

TEST(ShellIntegration, WritesDesktopEntryAndMimeType) {
    test::TTempDir dir;
    // An empty return means success; the helper builds the applications and mime/packages
    // directories under the given data directory itself.
    ASSERT_EQ(WriteDesktopFiles(dir / "data", "/opt/My Apps/pulsaro"), "");
    const std::string entry = ReadText(dir.Path / "data" / "applications" / "pulsaro.desktop");
    // rfind at position 0 returns 0 only when the entry begins with the group header.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // Searching with a newline on both sides matches a whole line, so a key that is only part of a
    // longer line cannot pass.
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=\"/opt/My Apps/pulsaro\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-pulsaro-project;\n"), std::string::npos);
    // A second Exec line must also be present, passing /Reset instead of the %f file placeholder.
    EXPECT_NE(entry.find("\nExec=\"/opt/My Apps/pulsaro\" /Reset\n"), std::string::npos);
    const std::string mime = ReadText(dir.Path / "data" / "mime" / "packages" / "pulsaro.xml");
    EXPECT_NE(mime.find("<mime-type type=\"application/x-pulsaro-project\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.qxp\"/>"), std::string::npos);
    // Case-insensitive matching is the default; the glob must not turn it off.
    EXPECT_EQ(mime.find("case-sensitive"), std::string::npos);
    // Writing again replaces the files.
    ASSERT_EQ(WriteDesktopFiles(dir / "data", "/usr/bin/pulsaro"), "");
    EXPECT_NE(ReadText(dir.Path / "data" / "applications" / "pulsaro.desktop").find("Exec=\"/usr/bin/pulsaro\" %f"),
              std::string::npos);
    // An empty executable path must be refused with a message.
    EXPECT_NE(WriteDesktopFiles(dir / "data", ""), "");
}

TEST(ShellIntegration, DefaultApplicationCheckAndWrite) {
    struct TCase {
        const char* Name;
        std::string Before;
        bool Associated;
        std::vector<std::string> Kept;  // lines that must survive the write
    };
    const TCase cases[] = {
        {"no file", "", false, {}},
        {"ours", "[Default Applications]\napplication/x-pulsaro-project=pulsaro.desktop;\n", true, {}},
        {"another program first",
         "[Default Applications]\ntext/plain=editor.desktop;\napplication/x-pulsaro-project=other.desktop;pulsaro.desktop;\n",
         false, {"text/plain=editor.desktop;"}},
        {"only an added association",
         "[Added Associations]\napplication/x-pulsaro-project=pulsaro.desktop;\n[Default Applications]\nimage/png=viewer.desktop;\n"
         "[Removed Associations]\naudio/x-wav=player.desktop;\n",
         false,
         {"[Added Associations]", "image/png=viewer.desktop;", "[Removed Associations]", "audio/x-wav=player.desktop;"}},
        {"other sections only", "[Added Associations]\nimage/png=viewer.desktop;\n", false, {"image/png=viewer.desktop;"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TTempDir dir;
        if (!c.Before.empty()) WriteText(dir.Path / "mimeapps.list", c.Before);
        // Only the first desktop file under Default Applications counts. So "another program
        // first" is false although pulsaro.desktop is listed, and an entry under Added
        // Associations alone is false as well.
        EXPECT_EQ(AssociationInPlace(dir.Path.string()), c.Associated);
        ASSERT_EQ(WriteDefaultApplication(dir.Path.string()), "");
        EXPECT_TRUE(AssociationInPlace(dir.Path.string()));
        const std::string after = ReadText(dir.Path / "mimeapps.list");
        // Lines of other MIME types and other sections must survive the write, each matched up to
        // its line end.
        for (const std::string& line : c.Kept) EXPECT_NE(after.find(line + "\n"), std::string::npos) << line;
        // Written twice, the entry is there once.
        ASSERT_EQ(WriteDefaultApplication(dir.Path.string()), "");
        const std::string twice = ReadText(dir.Path / "mimeapps.list");
        // A second write must leave the file byte for byte as the first one left it.
        EXPECT_EQ(twice, after);
    }
}

} // namespace
} // namespace pulsaro
