// quorvel-devserver: the development backend as a program, for the demo.
// Prints its base URL and every sign-in code it "mails".

#include "devserver/dev_data.h"
#include "devserver/dev_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using quorvel::devserver::DevServer;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Entwicklungs-Backend von Quorvel auf 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringList{QStringLiteral("p"), QStringLiteral("port")},
                                        QStringLiteral("Port (0: ein freier)"), QStringLiteral("port"),
                                        QStringLiteral("8085"));
    parser.addOption(portOption);
    parser.process(app);

    QTextStream out(stdout);
    bool ok = false;
    // toUInt fails on empty text, letters and a leading minus sign, and the range check rejects
    // values that would wrap when cast to quint16, such as 70000; either case exits with 2 before
    // any server is created.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        QTextStream(stderr) << "Ungültiger Port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    DevServer server;
    // A result of 0 is taken as failure to bind, which exits with 1; a request for port 0 that
    // succeeds is therefore not mistaken for a failure.
    if (server.listen(quint16(port)) == 0) {
        QTextStream(stderr) << "Port " << port << " ist nicht frei" << Qt::endl;
        return 1;
    }
    // The stream is captured by reference; it lives in main's scope for as long as exec runs the
    // loop that delivers the signal.
    QObject::connect(&server, &DevServer::pinMailed, &app, [&out](const QString &email, const QString &pin) {
        out << "Code für " << email << ": " << pin << Qt::endl;
    });

    out << "Quorvel-Devserver läuft auf " << server.baseUrl() << Qt::endl;
    out << "Accounts:" << Qt::endl;
    for (const auto &account : server.data().accounts())
        out << "  " << account.email << " (" << account.scopes.join(QStringLiteral(", ")) << ", "
            << account.status << ")" << Qt::endl;
    return QCoreApplication::exec();
}
