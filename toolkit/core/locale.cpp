/*
 * Installs a locale for the whole application: the default QLocale, the layout direction from its
 * text direction, and Qt's own translations from its translations directory, replacing the
 * translator an earlier call installed.
 */
#include "toolkit/core/locale.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTranslator>

namespace quorvel::toolkit {

Q_LOGGING_CATEGORY(lcLocale, "quorvel.toolkit.locale")

bool installLocale(const QLocale &locale) {
    QLocale::setDefault(locale);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app->setLayoutDirection(locale.textDirection());

    // Remembers the translator across calls; QPointer turns null if it is deleted elsewhere.
    static QPointer<QTranslator> installed;
    if (installed) {
        // The previous translator is removed before the new one loads, so a failed load leaves
        // none installed.
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Searches the translations directory for files named from "qtbase", "_" and the locale's
    // names.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        qCWarning(lcLocale) << "Qt's translations for" << locale.name() << "not found in" << dir;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace quorvel::toolkit
