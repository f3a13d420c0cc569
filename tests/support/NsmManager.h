#pragma once
// A small session manager for tests: an OSC server (liblo) that records what a client sends it
// and sends the manager's requests back to the address the announcement came from.
#include <lo/lo.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pulsaro::test {

class TNsmManager {
  public:
    using TArg = std::variant<std::string, int32_t>;
    struct TMessage {
        std::string Path;
        std::string Types;
        std::vector<TArg> Args;
        std::string String(size_t i) const {
            return i < Args.size() && Args[i].index() == 0 ? std::get<0>(Args[i]) : "?";
        }
        int32_t Int(size_t i) const {
            return i < Args.size() && Args[i].index() == 1 ? std::get<1>(Args[i]) : -999;
        }
    };

    TNsmManager() {
        Server = lo_server_thread_new_with_proto(nullptr, LO_UDP, nullptr);
        lo_server_thread_add_method(Server, nullptr, nullptr, &TNsmManager::Receive, this);
        lo_server_thread_start(Server);
    }
    ~TNsmManager() {
        lo_server_thread_stop(Server);
        lo_server_thread_free(Server);
        if (Client) lo_address_free(Client);
    }
    TNsmManager(const TNsmManager&) = delete;
    TNsmManager& operator=(const TNsmManager&) = delete;

    // The value for NSM_URL.
    std::string Url() const {
        char* url = lo_server_thread_get_url(Server);
        std::string result = url;
        free(url);
        return result;
    }

    // The next message on `path`, skipping others (kept for later); none after `timeout`.
    std::optional<TMessage> Next(const std::string& path,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(Lock);
        std::optional<TMessage> found;
        Arrived.wait_for(lock, timeout, [&] {
            for (auto it = Queue.begin(); it != Queue.end(); ++it)
                if (it->Path == path) {
                    found = *it;
                    Queue.erase(it);
                    return true;
                }
            return false;
        });
        return found;
    }
    // Whether a message on `path` waits or arrives within `timeout` (taken from the queue).
    bool Got(const std::string& path, std::chrono::milliseconds timeout) {
        return Next(path, timeout).has_value();
    }

    // Sends to the client that announced itself.
    void Send(const std::string& path, const std::vector<TArg>& args = {}) {
        lo_message m = lo_message_new();
        for (const TArg& a : args) {
            if (a.index() == 0)
                lo_message_add_string(m, std::get<0>(a).c_str());
            else
                lo_message_add_int32(m, std::get<1>(a));
        }
        {
            std::lock_guard lock(Lock);
            if (Client) lo_send_message_from(Client, lo_server_thread_get_server(Server), path.c_str(), m);
        }
        lo_message_free(m);
    }
    // The announce's reply, as a manager accepting the client gives it.
    void AcceptAnnounce() {
        Send("/reply", {std::string("/nsm/server/announce"), std::string("Welcome"),
                        std::string("Test manager"), std::string(":server-control:")});
    }
    void Open(const std::string& prefix, const std::string& display, const std::string& id) {
        Send("/nsm/client/open", {prefix, display, id});
    }

  private:
    static int Receive(const char* path, const char* types, lo_arg** argv, int argc, lo_message msg,
                       void* self) {
        auto* manager = static_cast<TNsmManager*>(self);
        TMessage m{path, types, {}};
        for (int i = 0; i < argc; ++i) {
            // liblo's arguments need not be aligned for lo_arg: read the bytes.
            if (types[i] == 's') {
                m.Args.emplace_back(std::string(reinterpret_cast<const char*>(argv[i])));
            } else if (types[i] == 'i') {
                int32_t value = 0;
                std::memcpy(&value, argv[i], sizeof value);
                m.Args.emplace_back(value);
            }
        }
        std::lock_guard lock(manager->Lock);
        // The client's address, kept from its announcement.
        if (m.Path == "/nsm/server/announce") {
            if (manager->Client) lo_address_free(manager->Client);
            char* url = lo_address_get_url(lo_message_get_source(msg));
            manager->Client = lo_address_new_from_url(url);
            free(url);
        }
        manager->Queue.push_back(std::move(m));
        manager->Arrived.notify_all();
        return 0;
    }

    lo_server_thread Server = nullptr;
    lo_address Client = nullptr; // guarded by Lock
    std::mutex Lock;
    std::condition_variable Arrived;
    std::deque<TMessage> Queue;
};

} // namespace pulsaro::test
