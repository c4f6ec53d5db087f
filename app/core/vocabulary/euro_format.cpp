#include "app/core/vocabulary/euro_format.h"

#include <QLocale>

namespace quorvel::app {

QString formatEuro(double amount) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    QString digits = german.toString(amount, 'f', 2);
    // A small negative amount rounds to "-0,00"; zero carries no sign.
    if (digits == u"-0,00")
        digits.remove(0, 1);
    return digits % u'\u00A0' % u'€';
}

} // namespace quorvel::app
