/*
 * Builds display texts for accounts: a full name from its two parts, and a compact weekday list
 * from a working-days bit mask.
 */
#include "app/core/vocabulary/account_text.h"

#include <QStringList>

#include <array>

namespace quorvel::app {

QString accountFullName(const QString &firstname, const QString &lastname) {
    return firstname % u' ' % lastname;
}

QString weekdayMaskText(qint64 mask) {
    static constexpr std::array<const char16_t *, 7> names{u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa", u"So"};
    const auto isSet = [mask](int day) {
        // The day < 7 check ends a run at Sunday, so bit 7 and above never extend it.
        return day < 7 && (mask & (qint64(1) << day)) != 0;
    };
    QStringList runs;
    for (int day = 0; day < 7; ++day) {
        if (!isSet(day))
            continue;
        int last = day;
        while (isSet(last + 1))
            ++last;
        if (last == day)
            runs << QString::fromUtf16(names[day]);
        else
            runs << QString::fromUtf16(names[day]) % u'-' % QString::fromUtf16(names[last]);
        // Jumping to the run's end makes the loop's increment start past it. Mask 0b0011111 gives
        // "Mo-Fr", and 0b1010011 gives "Mo-Di, Fr, So".
        day = last;
    }
    if (runs.isEmpty())
        return QStringLiteral("—");
    return runs.join(QStringLiteral(", "));
}

} // namespace quorvel::app
