// Plays one instance of the program for the single-instance tests.
//   first <key> <count>   become the first instance; print each received line, end after count
//   hang <key>            become the first instance but never answer
//   second <key> <line>   start with line: end with -1 when handed over, else print "first"

#include "SingleInstance.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args[1];
    SingleInstance instance(args[2]);
    QTextStream out(stdout);

    if (mode == "second") {
        if (instance.handOver(args.value(3)))
            return -1;
        out << (instance.listen() ? "first" : "further") << Qt::endl;
        return 0;
    }
    if (instance.handOver(QString()))
        return 3;
    if (!instance.listen())
        return 4;
    out << "listening" << Qt::endl;
    if (mode == "hang") {
        char c;
        while (read(0, &c, 1) > 0) {
        } // blocked like a busy first instance until stdin closes
        return 0;
    }
    int remaining = args.value(3).toInt();
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [&](const QString &line) {
                         // Hex keeps blanks, newlines and empty lines visible.
                         out << "activated:" << line.toUtf8().toHex() << Qt::endl;
                         if (--remaining <= 0)
                             app.quit();
                     });
    return app.exec();
}
