#pragma once
#include <QObject>
#include <QPointer>
#include <chrono>
#include <string>
#include <vector>

#include "session/NsmClient.h"

class QSocketNotifier;
class QTimer;
class QWidget;

namespace pulsaro {

class TMainWindow;

// The main window under a session manager (NSM_URL set): the manager's open, save, show and hide
// requests carried out on the GUI thread, the song's unsaved state and the window's visibility
// reported back, and SIGTERM ending the program without questions. The session's project is
// "<prefix>/<prefix name>.qxp", with copies of its samples beside it. GUI thread.
class TNsmSession : public QObject {
    Q_OBJECT
  public:
    explicit TNsmSession(TMainWindow& window);
    ~TNsmSession() override;

    // Starts the client for the manager at `url` and announces the program as `executable`; ""
    // or the reason it could not.
    std::string Start(const std::string& url, const std::string& executable);
    // Before the audio and MIDI devices open: waits for the manager's first open (at most
    // `timeout`) so that the JACK clients take its client id as their name.
    void WaitForClientId(std::chrono::milliseconds timeout);

    // The session's project file ("" until the manager opened a session).
    const std::string& ProjectFile() const { return Project; }

    // The manager's requests, as the client's thread hands them over.
    void Open(const std::string& pathPrefix, const std::string& clientId);
    void Save();
    void ShowGui(bool shown);
    // Ends the program without questions and without saving (SIGTERM from the manager).
    void Quit();

  private:
    void Take(const TNsmRequest& request);
    void ReportDirtyState();
    // The reply to open: `error` "" for success, else the /error reply with `code`.
    void OpenDone(const std::string& message, int code, const std::string& error);
    bool InstallTermHandler();

    TMainWindow& Window;
    std::string Project;
    std::string ClientId;
    QTimer* DirtyTimer = nullptr;
    QSocketNotifier* TermNotifier = nullptr;
    // The windows besides the main window that hiding the program hid, shown again with it.
    std::vector<QPointer<QWidget>> HiddenWindows;
    TNsmClient Client; // last, so that its thread stops before the rest goes
};

} // namespace pulsaro
