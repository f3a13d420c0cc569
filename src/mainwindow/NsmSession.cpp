/*
 * Connects the session client to the main window. The client's thread passes each request through
 * a queued call to Take on the GUI thread, which dispatches it to Open, Save or ShowGui; each of
 * these answers the manager through Client. Save needs a successful Open first, since only that
 * sets Project, and Open also starts the timer that keeps reporting the song's modified flag.
 * SIGTERM reaches Quit through a self-pipe read by a socket notifier, so the signal handler itself
 * touches nothing but the pipe.
 */
#include "mainwindow/NsmSession.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

#include "app/Settings.h"
#include "mainwindow/MainWindow.h"
#include "platform/JackClientName.h"
#include "song/LoopPackage.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

// The OSC paths that the open and save replies name.
constexpr const char* kOpen = "/nsm/client/open";
constexpr const char* kSave = "/nsm/client/save";
// After a session opens, the song's modified flag is polled at this interval and reported to the
// manager.
constexpr int kDirtyCheckMs = 250;

// SIGTERM's self-pipe: the handler only writes a byte, the GUI thread reads it.
int TermPipe[2] = {-1, -1};
// The handler that was in place before, put back by the destructor.
struct sigaction OldTermAction {};

void OnTerm(int) {
    const char byte = 1;
    // write is allowed in a signal handler. The pipe is nonblocking, so a full pipe drops the byte
    // instead of blocking the handler.
    [[maybe_unused]] const ssize_t written = write(TermPipe[1], &byte, 1);
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A message of the song, translated, without its caption.
std::string MessageText(const std::string& message) {
    const QString shown = ui::TrMessage(message);
    // Without a '|', indexOf gives -1 and mid(0) keeps the whole text; "Error|Text" gives "Text".
    return shown.mid(shown.indexOf('|') + 1).toStdString();
}

} // namespace

TNsmSession::TNsmSession(TMainWindow& window) : QObject(&window), Window(window) {
    DirtyTimer = new QTimer(this);
    DirtyTimer->setInterval(kDirtyCheckMs);
    connect(DirtyTimer, &QTimer::timeout, this, [this] { ReportDirtyState(); });
}

TNsmSession::~TNsmSession() {
    // The window can outlive this object, so its close hook must not call back into it.
    Window.CloseHook = nullptr;
    // Start turned quitting on the last window off only once the client ran; this turns it back
    // on.
    if (Client.Running()) QApplication::setQuitOnLastWindowClosed(true);
    // TermNotifier is set only when InstallTermHandler created the pipe, so only then is the old
    // handler restored and the pipe closed.
    if (TermNotifier) {
        sigaction(SIGTERM, &OldTermAction, nullptr);
        close(TermPipe[0]);
        close(TermPipe[1]);
        TermPipe[0] = TermPipe[1] = -1;
    }
}

std::string TNsmSession::Start(const std::string& url, const std::string& executable) {
    // The callback runs on the client's thread. The request is captured by value, so the queued
    // copy outlives the call.
    const std::string error = Client.Start(url, "Pulsaro", executable, [this](const TNsmRequest& request) {
        // The client's thread: carried out on the GUI thread.
        QMetaObject::invokeMethod(
            this, [this, request] { Take(request); }, Qt::QueuedConnection);
    });
    if (!error.empty()) return error;
    InstallTermHandler();
    // Closing the window hides it: the session manager ends the program, nothing else does.
    QApplication::setQuitOnLastWindowClosed(false);
    // Under the session, closing the window goes through ShowGui(false), which hides the window
    // and its companions.
    Window.CloseHook = [this] {
        ShowGui(false);
        return true;
    };
    return "";
}

bool TNsmSession::InstallTermHandler() {
    // The pipe is shared static state: if it is already open, nothing is installed and
    // TermNotifier stays null. O_NONBLOCK lets the drain loop below end once the pipe is empty.
    if (TermPipe[0] >= 0 || pipe2(TermPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    TermNotifier = new QSocketNotifier(TermPipe[0], QSocketNotifier::Read, this);
    connect(TermNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Reads until the pipe is empty, so bytes already seen do not wake the notifier again.
        while (read(TermPipe[0], &byte, 1) > 0) {
        }
        Quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerm;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal restart instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &OldTermAction);
    return true;
}

void TNsmSession::WaitForClientId(std::chrono::milliseconds timeout) {
    const std::string id = Client.WaitForOpen(timeout);
    // An empty id, as after a timeout, keeps the current JACK client name.
    if (!id.empty()) SetJackClientName(id);
}

void TNsmSession::Take(const TNsmRequest& request) {
    switch (request.Kind) {
    case TNsmRequest::Announced:
        break;
    case TNsmRequest::Refused:
        std::cerr
            << ui::Lang::tr("The session manager refused Pulsaro: %1").arg(Q(request.Message)).toStdString()
            << "\n";
        break;
    case TNsmRequest::Open:
        Open(request.PathPrefix, request.ClientId);
        break;
    case TNsmRequest::Save:
        Save();
        break;
    case TNsmRequest::ShowGui:
    case TNsmRequest::HideGui:
        ShowGui(request.Kind == TNsmRequest::ShowGui);
        break;
    }
}

void TNsmSession::Open(const std::string& pathPrefix, const std::string& clientId) {
    // "" when the prefix is no absolute folder name, as the error below reports.
    const std::string project = NsmProjectFile(pathPrefix);
    if (project.empty()) {
        OpenDone(
            {}, NsmErrCreateFailed,
            ui::Lang::tr("The session path %1 is no absolute folder name.").arg(Q(pathPrefix)).toStdString());
        return;
    }
    const fs::path folder = fs::path(project).parent_path();
    std::error_code ec;
    // The result of create_directories is not checked directly; is_directory then tells whether
    // the folder is there, whether it already existed or was just made.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        OpenDone({}, NsmErrCreateFailed,
                 ui::Lang::tr("Could not create the session folder %1: %2")
                     .arg(Q(folder.string()), Q(ec.message()))
                     .toStdString());
        return;
    }
    // A new client id names the JACK clients; an open audio output takes it at once.
    if (!clientId.empty() && clientId != ClientId) {
        ClientId = clientId;
        const std::string before = JackClientName();
        SetJackClientName(clientId);
        if (JackClientName() != before && Window.Mixer.IsOpen())
            Window.ChooseDevice(Window.Settings.Int("DS Driver"));
    }
    // The song's messages go into the reply; a dialog would hold the whole session up.
    std::vector<std::string> messages;
    // Points at a local vector only for this call and is cleared before the reply; left set, later
    // messages would be written to a vector that no longer exists.
    Window.CollectedMessages = &messages;
    std::string reply, error;
    int code = NsmErrGeneral;
    // symlink_status counts a dangling link as existing, so it is opened, and fails, rather than
    // replaced by a new song.
    if (fs::exists(fs::symlink_status(project, ec))) {
        if (Window.OpenProject(project, false)) {
            reply = ui::Lang::tr("Opened %1").arg(Q(project)).toStdString();
        } else {
            code = NsmErrBadProject;
            error = ui::Lang::tr("Could not open %1").arg(Q(project)).toStdString();
        }
    } else {
        // The new song gets the project as its file name so that Save writes there, and is marked
        // unmodified since there is nothing yet to save.
        Window.NewSong(false);
        Window.Session.FileName = project;
        Window.SetCaptionFromSong();
        Window.Song.Modified = false;
        reply = ui::Lang::tr("Started a new song in %1").arg(Q(project)).toStdString();
    }
    Window.CollectedMessages = nullptr;
    for (const std::string& m : messages)
        (error.empty() ? reply : error) += "\n" + MessageText(m);
    // Project is set only on success, so Save refuses until an open has worked.
    if (error.empty()) Project = project;
    OpenDone(reply, code, error);
}

void TNsmSession::OpenDone(const std::string& message, int code, const std::string& error) {
    if (!error.empty()) {
        Client.ReplyError(kOpen, code, error);
        return;
    }
    Client.Reply(kOpen, message);
    // After a successful open the manager learns the modified and shown state at once, and the
    // timer keeps it current.
    Client.ReportDirty(Window.Song.Modified);
    Client.ReportGuiShown(Window.isVisible());
    DirtyTimer->start();
}

void TNsmSession::Save() {
    if (Project.empty()) {
        Client.ReplyError(kSave, NsmErrGeneral, ui::Lang::tr("No session is open.").toStdString());
        return;
    }
    std::vector<std::string> messages;
    Window.CollectedMessages = &messages;
    // Stores how far the window is taller than its collapsed frame, never less than 0. For
    // example, height 700 and collapsed height 560 store 140.
    Window.Song.WindowExtraHeight = std::max(0, Window.height() - Window.Frame().CollapsedHeight());
    const std::string error = Window.Session.Save(Project);
    Window.CollectedMessages = nullptr;
    if (!error.empty()) {
        Client.ReplyError(
            kSave, NsmErrGeneral,
            ui::Lang::tr("Could not write %1: %2").arg(Q(Project), ui::TrMessage(error)).toStdString());
        return;
    }
    // The samples beside the project, so that the session folder holds everything it plays.
    CollectSamples(Window.Song, fs::path(Project).parent_path().string(), Window.Session.Search);
    Window.SetCaptionFromSong();
    Client.Reply(kSave, ui::Lang::tr("Saved %1").arg(Q(Project)).toStdString());
    Client.ReportDirty(Window.Song.Modified);
}

void TNsmSession::ShowGui(bool shown) {
    if (shown) {
        Window.show();
        Window.raise();
        // QPointer turns null if a hidden window was destroyed meanwhile, so such a window is
        // skipped.
        for (const QPointer<QWidget>& w : HiddenWindows)
            if (w) w->show();
        HiddenWindows.clear();
    } else {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &Window && w->isVisible() && !w->isModal()) {
                HiddenWindows.emplace_back(w);
                w->hide();
            }
        Window.hide();
    }
    Client.ReportGuiShown(shown);
}

void TNsmSession::ReportDirtyState() {
    Client.ReportDirty(Window.Song.Modified);
}

void TNsmSession::Quit() {
    DirtyTimer->stop();
    // Lets close skip its questions, so nothing stops the program from ending.
    Window.LeaveWithoutQuestions = true;
    Window.close();
    // Needed because quitting on the last window closed is off under the session.
    QCoreApplication::quit();
}

} // namespace pulsaro
