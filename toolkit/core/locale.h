#pragma once

#include <QLocale>

namespace quorvel::toolkit {

// Makes `locale` the default for formatting and for the standard controls,
// loads Qt's own translations of its controls for it (qtbase_<lang>.qm from
// Qt's translations directory), and sets the application's text direction.
// Returns whether the translations were found. Calling it again replaces the
// earlier translations.
bool installLocale(const QLocale &locale);

// The German locale of the application (de_DE).
inline QLocale germanLocale() {
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace quorvel::toolkit
