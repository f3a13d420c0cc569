#pragma once
#include <QObject>
#include <QString>
#include <cstdint>

class QLocalServer;

namespace pulsaro {

// Hand-over between copies of the program through a local socket of this user. A message is an
// identifier (1: a sample file for the selected channel, 10: a project to open) and a file name.
// Wire form: identifier and byte length as 32-bit little-endian numbers, then the UTF-8 name.

enum TInstanceMessage : uint32_t { InstanceSample = 1, InstanceProject = 10 };

// The socket name of this user's running copy.
QString InstanceServerName();

// Sends one message to the running copy listening on `server`; true when it was delivered.
// Blocks for at most `timeoutMs`. GUI thread of the starting copy.
bool SendToRunningInstance(const QString& server, uint32_t id, const QString& fileName, int timeoutMs = 1000);

// The running copy's end: emits `received` for every complete message.
class TInstanceServer : public QObject {
    Q_OBJECT
  public:
    explicit TInstanceServer(QObject* parent = nullptr);
    // Listens on `server`. A socket left behind by a copy that crashed is replaced; one that a
    // running copy answers on stays its own, and this returns false.
    bool Listen(const QString& server);

  signals:
    void received(uint32_t id, const QString& fileName);

  private:
    QLocalServer* Server;
};

} // namespace pulsaro
