/*
 * Lets a later start of the program pass its command line to an instance that is already running.
 * Both sides derive the same local-socket name from a key, and a lock file beside that name
 * decides which one serves. handOver returns at once when it gets the lock; otherwise sendOnce
 * connects, sends a 4-byte big-endian length plus the UTF-8 text, and waits for a one-byte
 * acknowledgement. listen takes the lock, clears any leftover socket and serves connections, where
 * receive assembles each message and emits activationRequested.
 */
#include "SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const int kTries = 3;
const int kTryMs = 1000;
// A command line is short; anything longer is not from a sibling instance.
const quint32 kMaxMessage = 1 << 20;
const char kAck = '1';

QString userName()
{
#ifdef Q_OS_UNIX
    return QString::number(getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

QString serverNameFor(const QString &key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    // The first 24 hex digits of the SHA-1 of the key keep the name short and free of path
    // characters. It lives in the runtime folder, or in the temporary folder when there is none.
    const QString name = QStringLiteral("dorvane-") + QString::fromLatin1(hash.toHex().left(24));
    return QDir(runtimeFolder()).filePath(name);
}

} // namespace

QString SingleInstance::defaultKey()
{
    // The same program file and the same user give the same key, so one user's start never reaches
    // another user's instance.
    return QCoreApplication::applicationFilePath() + QLatin1Char('|') + userName();
}

SingleInstance::SingleInstance(const QString &key)
    : m_serverName(serverNameFor(key.isEmpty() ? defaultKey() : key))
    , m_lock(m_serverName + QStringLiteral(".lock"))
{
    // The lock stands for the running instance as long as its process lives, however long.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::handOver(const QString &commandLine)
{
    // Getting the lock here means no instance holds it. The lock is kept, so a later listen finds
    // it already held and goes on.
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return false; // nobody else runs: this is the first instance
    for (int attempt = 0; attempt < kTries; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        if (sendOnce(commandLine))
            return true;
        // The first instance may still be starting: give it the rest of the second.
        const qint64 rest = kTryMs - timer.elapsed();
        if (attempt + 1 < kTries && rest > 0)
            QThread::msleep(static_cast<unsigned long>(rest));
    }
    return false;
}

bool SingleInstance::sendOnce(const QString &commandLine)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kTryMs))
        return false;
    const QByteArray text = commandLine.toUtf8();
    // The text "ab" goes out as the bytes 00 00 00 02, followed by its two text bytes.
    QByteArray message(4, '\0');
    qToBigEndian(quint32(text.size()), message.data());
    message += text;
    socket.write(message);
    if (!socket.waitForBytesWritten(kTryMs))
        return false;
    // Only the acknowledgement byte counts as delivery; a peer that closes or stays silent for a
    // second fails the try.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(kTryMs))
            return false;
    const bool delivered = socket.read(1) == QByteArray(1, kAck);
    socket.disconnectFromServer();
    return delivered;
}

bool SingleInstance::listen()
{
    if (m_server && m_server->isListening())
        return true;
    if (!m_lock.isLocked() && !m_lock.tryLock(0))
        return false; // another instance holds the name
    // Holding the lock, any socket left under the name is a crashed instance's.
    QLocalServer::removeServer(m_serverName);
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Restricts connections to the same user.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                // Reads once now in case the data arrived with the connection; later chunks come
                // in through readyRead.
                receive(socket);
            }
        });
    }
    return m_server->listen(m_serverName);
}

void SingleInstance::receive(QLocalSocket *socket)
{
    // The "done" flag limits each connection to one message. peek leaves the header in place, so a
    // message that arrives in pieces is read whole once all 4 + length bytes are buffered.
    if (socket->property("done").toBool() || socket->bytesAvailable() < 4)
        return;
    uchar header[4];
    socket->peek(reinterpret_cast<char *>(header), 4);
    const quint32 length = qFromBigEndian<quint32>(header);
    // A declared length above 1 MiB drops the connection without reading further.
    if (length > kMaxMessage) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    socket->read(4);
    const QString commandLine = QString::fromUtf8(socket->read(length));
    socket->setProperty("done", true);
    socket->write(QByteArray(1, kAck));
    socket->flush();
    emit activationRequested(commandLine);
}

void SingleInstance::raiseActiveWindow()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *candidate : windows)
            if (candidate->isVisible() && !candidate->isMinimized())
                window = candidate;
    }
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}
