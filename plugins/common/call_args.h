#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::plugins {

// Reads the named entries of a call's argument map. An absent entry (or a
// null one) reads as none; an entry of the wrong kind also reads as none and
// marks the arguments invalid, so a handler can refuse the call as a whole.
class CallArgs {
public:
    explicit CallArgs(const QCborValue &arguments);

    std::optional<QString> text(const QString &name);
    std::optional<double> number(const QString &name); // integer or real
    std::optional<bool> flag(const QString &name);
    std::optional<QStringList> textList(const QString &name);

    // False when the arguments are neither a map nor null, or an entry read
    // so far had the wrong kind.
    bool valid() const { return m_valid; }

private:
    // The entry when present and of a kind that `fits` accepts.
    std::optional<QCborValue> entry(const QString &name, bool (*fits)(const QCborValue &));
    QCborMap m_map;
    bool m_valid = true;
};

} // namespace quorvel::plugins
