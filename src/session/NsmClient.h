#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace pulsaro {

// The error codes of the session manager's /error replies.
enum TNsmError {
    NsmErrGeneral = -1,
    NsmErrIncompatibleApi = -2,
    NsmErrNoSuchFile = -5,
    NsmErrBadProject = -9,
    NsmErrCreateFailed = -10,
};

// A message of the session manager, as the client hands it on.
struct TNsmRequest {
    enum TKind {
        Announced, // the manager took the announcement: Message, ServerName, ServerCapabilities
        Refused,   // the manager refused it: Message
        Open,      // open (or switch to) PathPrefix as client ClientId, shown as DisplayName
        Save,
        ShowGui,
        HideGui,
    };
    TKind Kind = Announced;
    std::string PathPrefix, DisplayName, ClientId;
    std::string Message, ServerName, ServerCapabilities;
};

// The client side of the session protocol (Non/New Session Manager, API 1.2) over OSC: announces
// the program to the manager at NSM_URL, receives its requests on a receiving thread of its own
// and sends the replies and state reports from the same port (the manager tells its clients apart
// by that address). No Qt: a front end gets the requests through the handler and carries them out
// on its own thread.
class TNsmClient {
  public:
    static constexpr const char* kCapabilities = ":switch:dirty:optional-gui:";
    static constexpr int kApiMajor = 1, kApiMinor = 2;
    using THandler = std::function<void(const TNsmRequest&)>;

    TNsmClient();
    ~TNsmClient(); // stops the receiving thread: no handler call after it
    TNsmClient(const TNsmClient&) = delete;
    TNsmClient& operator=(const TNsmClient&) = delete;

    // The manager's address from $NSM_URL; "" when the program does not run under one.
    static std::string UrlFromEnvironment();

    // Opens a port, starts the receiving thread and announces `application` run as `executable`
    // (a file name). `handler` is called on the receiving thread, one request at a time. "" or
    // why it failed (a URL that is no OSC address, no port); nothing runs after a failure.
    std::string Start(const std::string& url, const std::string& application, const std::string& executable,
                      THandler handler);
    bool Running() const { return Server != nullptr; }

    // Waits until the manager's first open request or its refusal, at most `timeout`; the client
    // id of that open, "" after a refusal or the time-out. Any thread but the receiving one.
    std::string WaitForOpen(std::chrono::milliseconds timeout);

    // The replies to open and save (`path` "/nsm/client/open" or "/nsm/client/save"). Any thread.
    void Reply(const std::string& path, const std::string& message);
    void ReplyError(const std::string& path, int code, const std::string& message);
    // Reports the song's unsaved state; sent only when it differs from the last one sent.
    void ReportDirty(bool dirty);
    // Reports whether the window shows (every call sends).
    void ReportGuiShown(bool shown);

  private:
    struct TOsc; // the receiving thread's message handlers
    friend struct TOsc;
    void Handle(const TNsmRequest& request);
    // Sends `message` (an lo_message, freed here) from the receiving port; SendLock held.
    void SendLocked(const char* path, void* message);

    void* Server = nullptr;  // lo_server_thread
    void* Manager = nullptr; // lo_address
    THandler Handler;
    std::mutex SendLock; // one sender at a time on the shared port
    int LastDirty = -1;  // -1 none sent yet; guarded by SendLock
    std::mutex OpenLock;
    std::condition_variable OpenSignal;
    enum { Waiting, Opened, Refused } OpenState = Waiting;
    std::string FirstClientId;
};

// The project file of a session client: "<prefix>/<last name of prefix>.qxp". "" for a prefix that
// is not an absolute path or ends in no name.
std::string NsmProjectFile(const std::string& pathPrefix);

} // namespace pulsaro
