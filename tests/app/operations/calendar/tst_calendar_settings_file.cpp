// The calendar's view state through the real preferences store on a QSettings
// file, restarted in a time zone east and one west of UTC: the picked day and
// the shown month come back as the same dates.

#include "app/core/platform/preferences.h"
#include "app/operations/calendar/calendar_preferences.h"
#include "app/operations/calendar/calendar_state.h"
#include "plugins/preferences/preferences_channel.h"
#include "plugins/preferences/preferences_plugin.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <memory>

#include "tests/app/operations/calendar/fake_calendar_backend.h"
#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

using namespace quorvel;
using namespace quorvel::app;
using quorvel::test::await;

namespace {

// Sets the process time zone through TZ and calls tzset so the C library's local-time conversions
// in this process use the new zone.
void setZone(const QByteArray &zone) {
    qputenv("TZ", zone);
    tzset();
}

// The keys in the store's group of the settings file.
QStringList storedKeys() {
    // A default-constructed QSettings uses the organization and application names and the
    // temporary path set in initTestCase, so it reads the same file the store writes.
    QSettings settings;
    settings.beginGroup(QString::fromLatin1(plugins::preferences::kSettingsGroup));
    return settings.childKeys();
}

// One run of the program: a fresh engine with the real native half.
struct Run {
    // Each Run registers the preferences plugin on its own host, so a second Run in the same
    // process acts as a restart.
    Run() { host.add(plugins::preferences::kPluginKey, plugins::registerPreferencesPlugin); }
    // The page gets a clock fixed at now and opens Preferences through this host's messenger.
    std::unique_ptr<CalendarState> page(const QDateTime &now) {
        // The lambda keeps a raw pointer into host, so each page must be destroyed before its Run;
        // in the tests the page is declared after the Run, so it goes first.
        engine::BinaryMessenger *app = host.app();
        return std::make_unique<CalendarState>(
            test::fakeCalendarSource(std::make_shared<test::FakeCalendarBackend>()), [now]() { return now; },
            [app]() { return Preferences::open(app); });
    }
    test::PluginHost host;
};

} // namespace

class TestCalendarSettingsFile : public QObject {
    Q_OBJECT
private:
    // Holds the settings files for the whole test; QTemporaryDir removes it by default when the
    // test object is destroyed.
    QTemporaryDir m_config;
    // TZ as it was at start; cleanup restores it after every test function.
    QByteArray m_zone;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        m_zone = qgetenv("TZ");
        QStandardPaths::setTestModeEnabled(true);
        // Both formats point at the temporary directory so no write reaches the real user
        // configuration.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        QApplication::setOrganizationName(QStringLiteral("QuorvelTest"));
        QApplication::setApplicationName(QStringLiteral("CalendarSettings"));
    }
    // Every test function and data row starts from an empty settings file.
    void init() { QSettings().clear(); }
    void cleanup() { setZone(m_zone); }

    // Rows cover one zone east and one west of UTC, including the row named for the March change
    // and the first day of a month.
    void pickedDayComesBackInEveryZone_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("picked");
        QTest::newRow("Berlin, winter") << QByteArray("Europe/Berlin") << QDate(2025, 1, 15);
        QTest::newRow("Berlin, day of the March change") << QByteArray("Europe/Berlin") << QDate(2025, 3, 30);
        QTest::newRow("New York, winter") << QByteArray("America/New_York") << QDate(2025, 1, 15);
        QTest::newRow("New York, first of a month") << QByteArray("America/New_York") << QDate(2025, 11, 1);
    }
    void pickedDayComesBackInEveryZone() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, picked);
        setZone(zone);
        // Noon on a day different from every picked day, so a restore that fell back to today
        // would fail the comparisons.
        const QDateTime now(QDate(2025, 6, 10), QTime(12, 0));
        // First of the picked month, e.g. 2025-11-01 for the November row; focusedDay is expected
        // to equal it.
        const QDate month(picked.year(), picked.month(), 1);
        {
            // Leaving this block destroys the page and then its Run, which stands in for shutting
            // the program down.
            Run run;
            const std::unique_ptr<CalendarState> page = run.page(now);
            await(page->restoreCalendarState());
            page->selectDay(picked, month);
            // A second key is changed so it has to round-trip through the file along with the day.
            page->toggleTypeFilter(QStringLiteral("SICK"));
            // Saves are not awaited by the page: the run ends once they are written.
            QTRY_VERIFY(!page->isSaving());
            // Confirms the day reached the file itself and is not only held in memory.
            QVERIFY(storedKeys().contains(QStringLiteral("calendar_selected_day")));
        }
        // Same zone, fresh host: state can only come from the file written above.
        Run restarted;
        const std::unique_ptr<CalendarState> page = restarted.page(now);
        await(page->restoreCalendarState());
        QCOMPARE(page->selectedDay(), std::optional(picked));
        QCOMPARE(page->focusedDay(), month);
        QCOMPARE(page->typeFilter(), QStringList{QStringLiteral("SICK")});
    }

    // No keys exist after init, so restore must give the defaults: today's date for both days, no
    // filter and no search text.
    void firstStartWithoutKeys() {
        Run run;
        const QDateTime now(QDate(2025, 6, 10), QTime(12, 0));
        const std::unique_ptr<CalendarState> page = run.page(now);
        await(page->restoreCalendarState());
        QCOMPARE(page->selectedDay(), std::optional(now.date()));
        QCOMPARE(page->focusedDay(), now.date());
        QVERIFY(page->typeFilter().isEmpty());
        QCOMPARE(page->searchQuery(), QString());
    }
};

QTEST_MAIN(TestCalendarSettingsFile)
#include "tst_calendar_settings_file.moc"
