#include "app/SingleInstance.h"
#include "platform/LittleEndian.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <unistd.h>

namespace pulsaro {

namespace {
constexpr uint32_t kMaxNameBytes = 64 * 1024;  // a longer message is not a file name: dropped
constexpr int kHeaderBytes = 8;

void PutLittleEndian32(QByteArray& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.append(char((value >> (8 * i)) & 0xff));
}

uint32_t LittleEndian32(const QByteArray& bytes, int offset) {
    return ReadU32LE(reinterpret_cast<const uint8_t*>(bytes.constData()) + offset);
}
} // namespace

QString InstanceServerName() {
    return QString("Pulsaro-%1").arg(getuid());
}

bool SendToRunningInstance(const QString& server, uint32_t id, const QString& fileName, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(timeoutMs)) return false;
    const QByteArray name = fileName.toUtf8();
    QByteArray message;
    PutLittleEndian32(message, id);
    PutLittleEndian32(message, uint32_t(name.size()));
    message += name;
    socket.write(message);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent), Server(new QLocalServer(this)) {
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(Server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = Server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, guard = QPointer<QLocalSocket>(socket)] {
                // Messages may arrive in pieces: take only whole ones. Each is handed on through
                // the event queue, never from here: opening a file can show a modal box whose
                // event loop may delete this socket.
                while (guard && guard->bytesAvailable() >= kHeaderBytes) {
                    const QByteArray header = guard->peek(kHeaderBytes);
                    const uint32_t id = LittleEndian32(header, 0);
                    const uint32_t length = LittleEndian32(header, 4);
                    if (length > kMaxNameBytes) {
                        guard->abort();
                        return;
                    }
                    if (guard->bytesAvailable() < kHeaderBytes + qint64(length)) return;
                    guard->read(kHeaderBytes);
                    const QString name = QString::fromUtf8(guard->read(length));
                    QMetaObject::invokeMethod(this, [this, id, name] { emit received(id, name); }, Qt::QueuedConnection);
                }
            });
        }
    });
}

bool TInstanceServer::Listen(const QString& server) {
    // A running copy answers on its socket and keeps it. (Listening would not fail by itself:
    // with access options the server binds elsewhere and renames its socket over the name.)
    QLocalSocket probe;
    probe.connectToServer(server);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    if (Server->listen(server)) return true;
    // Nobody answers: the socket was left behind by a copy that crashed.
    QLocalServer::removeServer(server);
    return Server->listen(server);
}

} // namespace pulsaro
