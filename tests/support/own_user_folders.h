#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace quorvel::test {

// The shared temporary folder (TMPDIR) and the user's cache location
// (XDG_CACHE_HOME, where the private downloads go) of a test's own, for as
// long as it lives; then both are as they were.
class OwnUserFolders {
public:
    OwnUserFolders()
        : m_oldTmp(variable("TMPDIR"))
        , m_oldCache(variable("XDG_CACHE_HOME")) {
        QDir().mkpath(tempPath());
        qputenv("TMPDIR", QFile::encodeName(tempPath()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cachePath()));
    }
    ~OwnUserFolders() {
        restore("TMPDIR", m_oldTmp);
        restore("XDG_CACHE_HOME", m_oldCache);
    }
    OwnUserFolders(const OwnUserFolders &) = delete;
    OwnUserFolders &operator=(const OwnUserFolders &) = delete;

    bool isValid() const { return m_root.isValid(); }
    QString path() const { return m_root.path(); } // holds the two folders
    QString tempPath() const { return m_root.path() + QStringLiteral("/tmp"); }
    QString cachePath() const { return m_root.path() + QStringLiteral("/cache"); }

private:
    static std::optional<QByteArray> variable(const char *name) {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    static void restore(const char *name, const std::optional<QByteArray> &value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    QTemporaryDir m_root;
    std::optional<QByteArray> m_oldTmp;
    std::optional<QByteArray> m_oldCache;
};

} // namespace quorvel::test
