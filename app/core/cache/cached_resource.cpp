/*
 * Builds the logging setup of a CachedResource and writes its diagnostic lines, turning a caught
 * exception into the text that follows the prefix.
 */
#include "app/core/cache/cached_resource.h"

#include "app/core/model/errors.h"

namespace quorvel::app {

CacheLog cacheLog(const QLoggingCategory &(*category)(), const QString &unreadablePrefix,
                  const QString &failedPrefix) {
    CacheLog log;
    log.category = category;
    log.unreadableCopy = {unreadablePrefix};
    log.failedFetch = {failedPrefix};
    return log;
}

namespace cached_detail {

void writeLine(const CacheLog &log, const CacheLogLine &line, const QString &error) {
    if (!log.category || line.prefix.isEmpty())
        return;
    const QLoggingCategory &category = log.category();
    // Checked before the text is built, so a disabled level costs no string work.
    if (!category.isEnabled(line.type))
        return;
    const QString text = line.prefix + error;
    // Without file, line or function, but named after the category, so the line is tagged as that
    // category.
    QMessageLogger logger(nullptr, 0, nullptr, category.categoryName());
    switch (line.type) {
    case QtWarningMsg:
        logger.warning().noquote() << text;
        break;
    case QtInfoMsg:
        logger.info().noquote() << text;
        break;
    case QtCriticalMsg:
        logger.critical().noquote() << text;
        break;
    // QtDebugMsg and any other type, QtFatalMsg included, are written as debug lines.
    default:
        logger.debug().noquote() << text;
        break;
    }
}

QString textOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        // Reached by thrown values that do not derive from std::exception.
        return QStringLiteral("unbekannter Fehler");
    }
}

} // namespace cached_detail

} // namespace quorvel::app
