/*
 * Announces the program to a session manager at an OSC address, then receives the manager's
 * requests on a liblo server thread and hands them to the caller's handler. Start parses the URL
 * itself, builds the manager's address and a receiving server on the same protocol, registers one
 * static handler per message path and starts the thread before sending the announcement. Handle
 * records the first open or refusal for WaitForOpen before passing each request on. Every send
 * goes through SendLocked under SendLock, from the receiving server's own port, and frees its
 * message.
 */
#include "session/NsmClient.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Texts.h"

#include <lo/lo.h>
#include <unistd.h>

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

// Sent as the announcement's path, and matched against the first argument of /reply and /error so
// that only answers to the announcement are acted on.
constexpr const char* kAnnounce = "/nsm/server/announce";

// liblo reports socket errors through this; the caller learns of them from the results.
void QuietErrors(int, const char*, const char*) {}

lo_server_thread ServerOf(void* p) {
    return static_cast<lo_server_thread>(p);
}

// /reply and /error are registered without a type string, so their arguments may be fewer or of
// other types; each index is checked before it is read as text.
bool IsString(const char* types, int argc, int index) {
    return index < argc && types[index] == 's';
}

// An argument's text. liblo packs arguments at 4-byte offsets, so lo_arg's members are not
// read through the (8-byte aligned) union.
const char* Text(lo_arg* arg) {
    return reinterpret_cast<const char*>(arg);
}

// The manager's address from an OSC URL "osc.udp://host:port/" (or osc.tcp; an IPv6 host in
// brackets). Parsed here rather than by liblo, whose URL reader overruns on some broken URLs.
struct TOscUrl {
    int Protocol = 0;
    std::string Host, Port;
};
bool ParseOscUrl(const std::string& url, TOscUrl& out) {
    std::string rest;
    if (url.rfind("osc.udp://", 0) == 0) {
        out.Protocol = LO_UDP;
        rest = url.substr(10);
    } else if (url.rfind("osc.tcp://", 0) == 0) {
        out.Protocol = LO_TCP;
        rest = url.substr(10);
    } else {
        return false;
    }
    rest = rest.substr(0, rest.find('/'));
    std::size_t colon = rest.rfind(':');
    // A colon at position 0 means an empty host, so Host.front() below is only reached on a
    // non-empty string.
    if (colon == std::string::npos || colon == 0) return false;
    out.Host = rest.substr(0, colon);
    out.Port = rest.substr(colon + 1);
    if (out.Host.front() == '[') {
        if (out.Host.size() < 3 || out.Host.back() != ']') return false;
        out.Host = out.Host.substr(1, out.Host.size() - 2);
    }
    if (out.Port.empty() || out.Port.size() > 5 ||
        out.Port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int port = std::stoi(out.Port);
    return port > 0 && port < 65536;
}

} // namespace

struct TNsmClient::TOsc {
    // "/reply" and "/error" to the announcement; replies to other requests are not ours to act on.
    static int Reply(const char*, const char* types, lo_arg** argv, int argc, lo_message, void* self) {
        if (!IsString(types, argc, 0) || std::strcmp(Text(argv[0]), kAnnounce) != 0) return 0;
        TNsmRequest request;
        request.Kind = TNsmRequest::Announced;
        if (IsString(types, argc, 1)) request.Message = Text(argv[1]);
        if (IsString(types, argc, 2)) request.ServerName = Text(argv[2]);
        if (IsString(types, argc, 3)) request.ServerCapabilities = Text(argv[3]);
        static_cast<TNsmClient*>(self)->Handle(request);
        return 0;
    }
    // An /error reply carries the failed path, an integer code and then the text, so the message
    // is argument 2.
    static int Error(const char*, const char* types, lo_arg** argv, int argc, lo_message, void* self) {
        if (!IsString(types, argc, 0) || std::strcmp(Text(argv[0]), kAnnounce) != 0) return 0;
        TNsmRequest request;
        request.Kind = TNsmRequest::Refused;
        if (IsString(types, argc, 2)) request.Message = Text(argv[2]);
        static_cast<TNsmClient*>(self)->Handle(request);
        return 0;
    }
    // Registered with type string "sss", so liblo calls this only with exactly three string
    // arguments, and argv[0] to argv[2] can be read unchecked.
    static int Open(const char*, const char*, lo_arg** argv, int, lo_message, void* self) {
        TNsmRequest request;
        request.Kind = TNsmRequest::Open;
        request.PathPrefix = Text(argv[0]);
        request.DisplayName = Text(argv[1]);
        request.ClientId = Text(argv[2]);
        static_cast<TNsmClient*>(self)->Handle(request);
        return 0;
    }
    // One instance per argument-less request kind, each registered with the empty type string.
    template <TNsmRequest::TKind Kind>
    static int Plain(const char*, const char*, lo_arg**, int, lo_message, void* self) {
        TNsmRequest request;
        request.Kind = Kind;
        static_cast<TNsmClient*>(self)->Handle(request);
        return 0;
    }
};

TNsmClient::TNsmClient() = default;

// The thread is stopped before it is freed and before the address goes, so no handler runs on a
// freed client.
TNsmClient::~TNsmClient() {
    if (Server) {
        lo_server_thread_stop(ServerOf(Server));
        lo_server_thread_free(ServerOf(Server));
    }
    if (Manager) lo_address_free(static_cast<lo_address>(Manager));
}

std::string TNsmClient::UrlFromEnvironment() {
    const char* url = std::getenv("NSM_URL");
    return url ? std::string(url) : std::string();
}

// Server and Manager are stored only once the thread has started, so after any failure Running
// stays false and every object made so far is freed here.
std::string TNsmClient::Start(const std::string& url, const std::string& application,
                              const std::string& executable, THandler handler) {
    if (Server) return "The session client runs already.";
    TOscUrl parsed;
    lo_address manager =
        ParseOscUrl(url, parsed)
            ? lo_address_new_with_proto(parsed.Protocol, parsed.Host.c_str(), parsed.Port.c_str())
            : nullptr;
    if (!manager) return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "NSM_URL is no OSC address: %1"), {url});
    // The server uses the manager's protocol and a port of its own choosing; replies are later
    // sent from it because the manager identifies the client by that address.
    lo_server_thread server = lo_server_thread_new_with_proto(nullptr, parsed.Protocol, QuietErrors);
    if (!server) {
        lo_address_free(manager);
        return QT_TRANSLATE_NOOP("Pulsaro", "No port for the session manager's messages.");
    }
    Handler = std::move(handler);
    lo_server_thread_add_method(server, "/reply", nullptr, &TOsc::Reply, this);
    lo_server_thread_add_method(server, "/error", nullptr, &TOsc::Error, this);
    lo_server_thread_add_method(server, "/nsm/client/open", "sss", &TOsc::Open, this);
    lo_server_thread_add_method(server, "/nsm/client/save", "", &TOsc::Plain<TNsmRequest::Save>, this);
    lo_server_thread_add_method(server, "/nsm/client/show_optional_gui", "",
                                &TOsc::Plain<TNsmRequest::ShowGui>, this);
    lo_server_thread_add_method(server, "/nsm/client/hide_optional_gui", "",
                                &TOsc::Plain<TNsmRequest::HideGui>, this);
    if (lo_server_thread_start(server) != 0) {
        lo_server_thread_free(server);
        lo_address_free(manager);
        return QT_TRANSLATE_NOOP("Pulsaro", "The session client's thread did not start.");
    }
    Server = server;
    Manager = manager;
    // Announcement arguments in order: application name, capabilities, executable, API major, API
    // minor and this process's id.
    lo_message message = lo_message_new();
    lo_message_add_string(message, application.c_str());
    lo_message_add_string(message, kCapabilities);
    lo_message_add_string(message, executable.c_str());
    lo_message_add_int32(message, kApiMajor);
    lo_message_add_int32(message, kApiMinor);
    lo_message_add_int32(message, static_cast<int32_t>(getpid()));
    std::lock_guard lock(SendLock);
    SendLocked(kAnnounce, message);
    return "";
}

// Only the first open or refusal settles OpenState; later opens, such as a switch, reach only the
// handler.
void TNsmClient::Handle(const TNsmRequest& request) {
    if (request.Kind == TNsmRequest::Open || request.Kind == TNsmRequest::Refused) {
        std::lock_guard lock(OpenLock);
        if (OpenState == Waiting) {
            OpenState = request.Kind == TNsmRequest::Open ? Opened : Refused;
            FirstClientId = request.ClientId;
            OpenSignal.notify_all();
        }
    }
    if (Handler) Handler(request);
}

std::string TNsmClient::WaitForOpen(std::chrono::milliseconds timeout) {
    std::unique_lock lock(OpenLock);
    // After a time-out OpenState is still Waiting, which yields "" below.
    OpenSignal.wait_for(lock, timeout, [this] { return OpenState != Waiting; });
    return OpenState == Opened ? FirstClientId : std::string();
}

// The message is freed even when nothing is sent because the client never started.
void TNsmClient::SendLocked(const char* path, void* message) {
    auto* m = static_cast<lo_message>(message);
    if (Server && Manager)
        lo_send_message_from(static_cast<lo_address>(Manager), lo_server_thread_get_server(ServerOf(Server)),
                             path, m);
    lo_message_free(m);
}

void TNsmClient::Reply(const std::string& path, const std::string& message) {
    lo_message m = lo_message_new();
    lo_message_add_string(m, path.c_str());
    lo_message_add_string(m, message.c_str());
    std::lock_guard lock(SendLock);
    SendLocked("/reply", m);
}

void TNsmClient::ReplyError(const std::string& path, int code, const std::string& message) {
    lo_message m = lo_message_new();
    lo_message_add_string(m, path.c_str());
    lo_message_add_int32(m, code);
    lo_message_add_string(m, message.c_str());
    std::lock_guard lock(SendLock);
    SendLocked("/error", m);
}

void TNsmClient::ReportDirty(bool dirty) {
    std::lock_guard lock(SendLock);
    // LastDirty starts at -1, which matches neither 0 nor 1, so the first report is always sent.
    if (LastDirty == int(dirty)) return;
    LastDirty = dirty;
    SendLocked(dirty ? "/nsm/client/is_dirty" : "/nsm/client/is_clean", lo_message_new());
}

void TNsmClient::ReportGuiShown(bool shown) {
    std::lock_guard lock(SendLock);
    SendLocked(shown ? "/nsm/client/gui_is_shown" : "/nsm/client/gui_is_hidden", lo_message_new());
}

// Example: "/s/song" and "/s/song/" both give "/s/song/song.qxp"; "/" has no folder name and gives
// "", as does any relative prefix.
std::string NsmProjectFile(const std::string& pathPrefix) {
    const fs::path prefix = fs::path(pathPrefix).lexically_normal();
    if (!prefix.is_absolute()) return "";
    // "/a/b/" normalizes to "/a/b/" with an empty file name: take the folder's own name.
    const fs::path folder = prefix.has_filename() ? prefix : prefix.parent_path();
    const std::string name = folder.filename().string();
    if (name.empty() || name == "." || name == "..") return "";
    return (folder / (name + ".qxp")).string();
}

} // namespace pulsaro
