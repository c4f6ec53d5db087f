#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>

#include <exception>

namespace quorvel::engine {

// The error code of a call whose hub went away before its answer arrived.
inline constexpr char kChannelClosed[] = "channel-closed";

// The error of a native half: a code, a message and optional details.
class PlatformException : public std::exception {
public:
    PlatformException(QString code, QString message, QCborValue details = {})
        : m_code(std::move(code))
        , m_message(std::move(message))
        , m_details(std::move(details))
        , m_what(QStringLiteral("PlatformException(%1, %2)").arg(m_code, m_message).toUtf8()) {}
    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QCborValue &details() const { return m_details; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QString m_message;
    QCborValue m_details;
    QByteArray m_what;
};

// No native half answers the channel, or it does not know the method.
class MissingPluginException : public std::exception {
public:
    MissingPluginException(QString channel, QString method)
        : m_channel(std::move(channel))
        , m_method(std::move(method))
        , m_what(QStringLiteral("MissingPluginException(No implementation found for method %1 on channel %2)")
                     .arg(m_method, m_channel)
                     .toUtf8()) {}
    const QString &channel() const { return m_channel; }
    const QString &method() const { return m_method; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_channel;
    QString m_method;
    QByteArray m_what;
};

} // namespace quorvel::engine
