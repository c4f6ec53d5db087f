#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace quorvel::app {

// Base of the application's own failures. The text form is fixed when the
// error is made, so what() stays valid for the error's whole life.
class Error : public std::exception {
public:
    explicit Error(QString text);
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_text;
    QByteArray m_what;
};

// The plain error of the service layer; its text form is "Exception: " + message.
class PlainError : public Error {
public:
    explicit PlainError(QString message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A value of the wrong kind in data read from the backend or a cache.
class TypeError : public Error {
public:
    explicit TypeError(QString message);
    // "type 'Null' is not a subtype of type 'String' (firstname)"
    static TypeError unexpected(const QString &expectedType, const QString &actualType, const QString &where);
};

// An argument that the operation refuses; text form
// "Invalid argument (name): message: \"value\"".
class ArgumentError : public Error {
public:
    ArgumentError(QString name, QString message, QString invalidValue);
    const QString &name() const { return m_name; }
    const QString &message() const { return m_message; }
    const QString &invalidValue() const { return m_invalidValue; }

private:
    QString m_name;
    QString m_message;
    QString m_invalidValue;
};

// An integer outside the range the operation accepts.
class RangeError : public Error {
public:
    RangeError(QString name, qint64 value, qint64 minimum, qint64 maximum);
    qint64 value() const { return m_value; }

private:
    qint64 m_value;
};

// Text that is not well-formed JSON.
class FormatError : public Error {
public:
    FormatError(QString message, qsizetype offset);
    qsizetype offset() const { return m_offset; }

private:
    qsizetype m_offset;
};

// A file that could not be written or replaced.
class FileError : public Error {
public:
    FileError(QString message, QString path);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// The text that screens show after "Fehler: ": the text form of the
// application's own errors, what() of any other exception (platform errors
// of the channels among them).
QString errorText(const std::exception &error);

} // namespace quorvel::app
