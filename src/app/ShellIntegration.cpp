/*
 * Registers the program with the desktop for the current user. RunSetup writes a desktop entry and
 * a shared-mime-info package under the XDG data folder, then runs whichever desktop database tools
 * are found in PATH. It makes the program the project type's default through xdg-mime or, failing
 * that, by editing mimeapps.list itself, and records the program folder in the settings. RunReset
 * confirms with a message box, deletes the settings file and runs RunSetup. AssociationInPlace
 * reads mimeapps.list back; child programs run without a shell.
 */
#include "app/ShellIntegration.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/AtomicFile.h"
#include "app/Settings.h"
#include "platform/ProgramFolder.h"

extern char** environ;

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

constexpr const char* kResetQuestion = "Your personal Pulsaro settings will be reset. Is that what you want?";
// Lines of mimeapps.list are read only up to about this many bytes; WriteDefaultApplication writes
// back only the lines that were read.
constexpr size_t kMaxMimeAppsBytes = 1024 * 1024;

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives /, so the XDG fallbacks become /.local/share and /.config.
    return home && *home ? home : "/";
}

std::string XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;  // relative values are invalid and ignored
    return (fs::path(HomeFolder()) / fallback).string();
}

std::string ExecutablePath() {
    std::error_code ec;
    // The link to the running executable; on failure the empty result makes WriteDesktopFiles
    // report that the path is unknown.
    const fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

// Writes `text` to `path` through a temporary file beside it, creating the folders.
std::string WriteFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // This call's error code is not returned; only WriteFileAtomically's result decides success.
    fs::create_directories(path.parent_path(), ec);
    std::string why;
    if (!WriteFileAtomically(path.string(), reinterpret_cast<const uint8_t*>(text.data()), text.size(), &why))
        return "cannot write " + path.string() + ": " + why;
    return {};
}

// The program `name` in $PATH, "" when none is executable.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH searches nothing, empty entries are skipped rather than meaning the current
    // folder, and the first executable candidate wins.
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        const std::string candidate = (fs::path(folder) / name).string();
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs `program` with `args` (no shell) and waits; true when it exited with 0.
bool RunProgram(const std::string& program, const std::vector<std::string>& args) {
    // argv[0] is the program path itself; the strings are copied into `all` because posix_spawn
    // takes non-const char pointers.
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // waitpid is retried when a signal interrupts it; a program killed by a signal or exiting
    // non-zero counts as failure.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    size_t total = 0;
    // The limit is checked after each read, so the first line read once total has reached the
    // limit is dropped and reading ends; a missing file gives no lines.
    while (in && std::getline(in, line) && total < kMaxMimeAppsBytes) {
        total += line.size() + 1;
        lines.push_back(line);
    }
    return lines;
}

bool IsSection(const std::string& line) {
    return !line.empty() && line[0] == '[';
}

std::string SettingsFileName() {
    // The path QSettings itself resolves for the INI file, so RunReset removes the file that
    // LoadUserSettings reads.
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    return store.fileName().toStdString();
}

} // namespace

std::string XdgDataHome() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string XdgConfigHome() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string DesktopExecArgument(const std::string& argument) {
    // Inside double quotes, ", `, $ and \ are escaped with a backslash; "%" is doubled. The
    // value as a whole is a string, whose backslashes are escaped once more.
    std::string quoted = "\"";
    // E.g. a"b% becomes "a\"b%%" after this pass and "a\\"b%%" after the next; a newline becomes
    // \n, then \\n.
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string DesktopEntryText(const std::string& programPath) {
    const std::string program = DesktopExecArgument(programPath);
    // %f is the desktop entry placeholder for a single file, so opening a .qxp passes its path as
    // the only argument.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pulsaro\n"
           "GenericName=Drum machine\n"
           "Comment=Pattern-based drum machine and step sequencer\n"
           "Exec=" + program + " %f\n"
           "Terminal=false\n"
           "Categories=AudioVideo;Audio;Midi;Sequencer;\n"
           "MimeType=" + std::string(kProjectMimeType) + ";\n"
           "Actions=reset;\n"
           "\n"
           "[Desktop Action reset]\n"
           "Name=Reset settings\n"
           "Exec=" + program + " /Reset\n";
}

std::string MimeInfoText() {
    // Globs without case-sensitive="true" match in any case: .qxp, .QXP, .Qxp.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(kProjectMimeType) + "\">\n"
           "    <comment>Pulsaro Loop File</comment>\n"
           "    <glob pattern=\"*.qxp\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string WriteDesktopFiles(const std::string& dataHome, const std::string& programPath) {
    // Nothing is written for an empty path, and the MIME package is written only after the desktop
    // entry succeeded.
    if (programPath.empty()) return "cannot tell the program's own path";
    std::string error = WriteFile(fs::path(dataHome) / "applications" / kDesktopFileName, DesktopEntryText(programPath));
    if (error.empty()) error = WriteFile(fs::path(dataHome) / "mime" / "packages" / "pulsaro.xml", MimeInfoText());
    return error;
}

std::string WriteDefaultApplication(const std::string& configHome) {
    const fs::path file = fs::path(configHome) / "mimeapps.list";
    // The key inside [Default Applications] is replaced by an entry naming only our file; a
    // section without it gets the entry before the next header. E.g. [Default Applications],
    // text/plain=x.desktop;, [Added Associations] gets it as the third line.
    std::vector<std::string> lines = ReadLines(file);
    const std::string key = std::string(kProjectMimeType) + "=";
    const std::string entry = key + kDesktopFileName + ";";
    bool inDefaults = false, done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (IsSection(lines[i])) {
            if (inDefaults) {  // the section ends without the key: add it at its end
                lines.insert(lines.begin() + static_cast<long>(i), entry);
                done = true;
            }
            inDefaults = lines[i] == "[Default Applications]";
        } else if (inDefaults && lines[i].rfind(key, 0) == 0) {
            lines[i] = entry;
            done = true;
        }
    }
    // Reached when the section is the last one and lacks the key, or when there is no such
    // section, an empty or missing file included.
    if (!done && inDefaults) {
        lines.push_back(entry);
    } else if (!done) {
        lines.push_back("[Default Applications]");
        lines.push_back(entry);
    }
    std::string text;
    // Every line gets a trailing newline, so a file that lacked a final newline gains one.
    for (const std::string& line : lines) text += line + "\n";
    return WriteFile(file, text);
}

bool AssociationInPlace(const std::string& configHome) {
    const std::string key = std::string(kProjectMimeType) + "=";
    bool inDefaults = false;
    // Only the first line of the project type in [Default Applications] decides:
    // pulsaro.desktop;other.desktop; gives true, other.desktop;pulsaro.desktop; gives false.
    for (const std::string& line : ReadLines(fs::path(configHome) / "mimeapps.list")) {
        if (IsSection(line)) {
            inDefaults = line == "[Default Applications]";
        } else if (inDefaults && line.rfind(key, 0) == 0) {
            // The first application of the list is the default.
            const std::string value = line.substr(key.size());
            return value.substr(0, value.find(';')) == kDesktopFileName;
        }
    }
    return false;
}

bool ProjectFilesAssociated() {
    return AssociationInPlace(XdgConfigHome());
}

int RunSetup(std::ostream& err) {
    const std::string dataHome = XdgDataHome();
    // A failure here ends setup with status 1 before any tool runs or the settings change.
    const std::string error = WriteDesktopFiles(dataHome, ExecutablePath());
    if (!error.empty()) {
        err << "pulsaro: /Setup: " << error << "\n";
        return 1;
    }
    // The desktop's caches are refreshed by its own tools when they are installed.
    if (const std::string tool = FindProgram("update-mime-database"); !tool.empty())
        RunProgram(tool, {(fs::path(dataHome) / "mime").string()});
    if (const std::string tool = FindProgram("update-desktop-database"); !tool.empty())
        RunProgram(tool, {(fs::path(dataHome) / "applications").string()});
    // xdg-mime is preferred; if it is missing or does not exit with 0, mimeapps.list is edited
    // directly. The database tools' results above are not checked.
    const std::string xdgMime = FindProgram("xdg-mime");
    if (xdgMime.empty() || !RunProgram(xdgMime, {"default", kDesktopFileName, kProjectMimeType})) {
        if (const std::string e = WriteDefaultApplication(XdgConfigHome()); !e.empty()) {
            err << "pulsaro: /Setup: " << e << "\n";
            return 1;
        }
    }
    QSettings store(SettingsFilePath(), QSettings::IniFormat);
    // Only the "Program location" key is written; every other stored setting is left as it was.
    store.setValue(QString(TSettings::kSection) + "/Program location", QString::fromStdString(ProgramFolder()));
    store.sync();
    // status is checked after sync, so a settings file that cannot be written gives status 1.
    if (store.status() != QSettings::NoError) {
        err << "pulsaro: /Setup: cannot write " << store.fileName().toStdString() << "\n";
        return 1;
    }
    return 0;
}

int RunReset(int argc, char** argv, bool display) {
    // Without a display nothing is asked or deleted, and the status is 2.
    if (!display) {
        std::cerr << "pulsaro: /Reset asks before deleting the settings and needs a display\n";
        return 2;
    }
    {
        QApplication app(argc, argv);
        const auto answer = QMessageBox::question(nullptr, "Warning", kResetQuestion, QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::No);
        // Any answer but Yes returns 0 with the settings untouched.
        if (answer != QMessageBox::Yes) return 0;
    }
    std::error_code ec;
    // The removal's error is ignored, so a missing file does not stop setup, which then writes a
    // fresh settings file holding only Program location.
    fs::remove(SettingsFileName(), ec);
    return RunSetup(std::cerr);
}

} // namespace pulsaro
