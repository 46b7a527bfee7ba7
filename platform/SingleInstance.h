#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// Keeps one running instance of the program per program file and user.
//
// At start the program calls handOver() with its command line: when another instance runs,
// the line is delivered to it and handOver() returns true (the program then ends with -1).
// Otherwise the program calls listen() and becomes the instance that later starts reach;
// each of them raises activationRequested(). An instance that does not answer within three
// tries, one second apart, is left alone and the new one runs as a further instance.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key: what makes instances the same; by default the program's path and the user.
    explicit SingleInstance(const QString &key = QString());
    ~SingleInstance() override;

    bool handOver(const QString &commandLine);
    bool listen();

    QString serverName() const { return m_serverName; }
    // Brings the window the user works in to the front: the modal window on show, else the
    // active or any visible top-level window. What activationRequested's receiver does.
    static void raiseActiveWindow();
    static QString defaultKey();

signals:
    void activationRequested(const QString &commandLine);

private:
    bool sendOnce(const QString &commandLine);
    void receive(QLocalSocket *socket);

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
