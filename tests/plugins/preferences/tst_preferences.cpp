/*
 * Tests the App-side Preferences store over the real preferences native half, which keeps values
 * in QSettings under the plugin's own settings group. initTestCase points QSettings' user paths at
 * a temporary directory and fixes the organisation and application names, so every QSettings()
 * here opens one isolated store; init clears it before each test. Most tests write through one
 * OpenStore, destroy it, then open another to prove the value survived with its kind. Other tests
 * use a raw MethodChannel to check argument checking, or write raw QSettings entries to check how
 * the native half reads them.
 */
#include "app/core/platform/preferences.h"
#include "engine/errors.h"
#include "engine/method_channel.h"
#include "plugins/common/channel_codes.h"
#include "plugins/preferences/preferences_channel.h"
#include "plugins/preferences/preferences_plugin.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

#include <functional>
#include <memory>

using namespace quorvel;
using quorvel::test::await;

namespace {

// The store as a new run of the program sees it: a fresh engine with the
// real native half, opened once.
struct OpenStore {
    // The native half is registered before open, because open asks it over the channel and fails
    // with MissingPluginException if nothing answers, as openFailsWithoutNativeHalf shows.
    OpenStore() {
        host.add(plugins::preferences::kPluginKey, plugins::registerPreferencesPlugin);
        // open is awaited here, so the getters on the result answer synchronously from its copy of
        // the stored values.
        preferences = await(app::Preferences::open(host.app()));
    }
    // Declared before preferences, so the Preferences object is destroyed before the engine it
    // talks to.
    test::PluginHost host;
    std::shared_ptr<app::Preferences> preferences;
};

// What each getter makes of a key: the value in its text form, or "-" for none.
QStringList readEveryKind(const app::Preferences &p, const QString &key) {
    const QString none = QStringLiteral("-");
    // Every getter is asked, not only the one matching the write, so each row also proves the
    // other three getters report nothing for that kind.
    const std::optional<QString> text = p.getString(key);
    const std::optional<bool> flag = p.getBool(key);
    const std::optional<qint64> number = p.getInt(key);
    const std::optional<QStringList> list = p.getStringList(key);
    // Example: a key set with setBool(true) yields {"-", "flag:true", "-", "-"}.
    return {text ? QString(QStringLiteral("text:") + *text) : none,
            flag ? QString(*flag ? QStringLiteral("flag:true") : QStringLiteral("flag:false")) : none,
            number ? QString(QStringLiteral("int:") + QString::number(*number)) : none,
            list ? QString(QStringLiteral("list:") + list->join(QLatin1Char('|'))) : none};
}

using Write = std::function<QCoro::Task<bool>(app::Preferences &, const QString &key)>;

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Test mode together with the setPath calls keeps the run away from the user's own
        // configuration.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
        QApplication::setOrganizationName(QStringLiteral("QuorvelTest"));
        QApplication::setApplicationName(QStringLiteral("Preferences"));
    }

    // Clears every key of this organisation and application, including keys outside the plugin's
    // group, so each row starts empty.
    void init() { QSettings().clear(); }

    void valuesKeepTheirKindAcrossStoreObjects_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QStringList>("expected"); // text, flag, int, list getter
        // Each row holds a key, a write through one typed setter, and the four getter readings
        // expected afterwards.
        const auto row = [](const char *name, const char *key, Write write, QStringList expected) {
            QTest::newRow(name) << QString::fromLatin1(key) << std::move(write) << std::move(expected);
        };
        const QString none = QStringLiteral("-");
        row("text", "api_base_url",
            [](app::Preferences &p, const QString &k) {
                return p.setString(k, QStringLiteral("https://portal.example/api"));
            },
            {QStringLiteral("text:https://portal.example/api"), none, none, none});
        row("empty text", "api_base_url",
            [](app::Preferences &p, const QString &k) { return p.setString(k, QString()); },
            {QStringLiteral("text:"), none, none, none});
        // Text that looks like a flag or an integer must still read back only as text, never
        // through getBool or getInt.
        row("text that looks like a flag", "k",
            [](app::Preferences &p, const QString &k) { return p.setString(k, QStringLiteral("true")); },
            {QStringLiteral("text:true"), none, none, none});
        row("text that looks like an integer", "k",
            [](app::Preferences &p, const QString &k) { return p.setString(k, QStringLiteral("42")); },
            {QStringLiteral("text:42"), none, none, none});
        // The raw entries in unreadableStoredValueIsSkipped show that stored values carry a kind
        // prefix such as "i:"; a text value beginning like a stored flag must still come back as
        // that text.
        row("text with the store's own marks", "k",
            [](app::Preferences &p, const QString &k) { return p.setString(k, QStringLiteral("b:true")); },
            {QStringLiteral("text:b:true"), none, none, none});
        row("flag true", "prefer_desktop_mode",
            [](app::Preferences &p, const QString &k) { return p.setBool(k, true); },
            {none, QStringLiteral("flag:true"), none, none});
        row("flag false", "prefer_desktop_mode",
            [](app::Preferences &p, const QString &k) { return p.setBool(k, false); },
            {none, QStringLiteral("flag:false"), none, none});
        row("integer", "calendar_month",
            [](app::Preferences &p, const QString &k) { return p.setInt(k, -7); },
            {none, none, QStringLiteral("int:-7"), none});
        // The value is above the 32-bit range, so the row checks that all 64 bits survive the
        // channel and the store.
        row("large integer", "k",
            [](app::Preferences &p, const QString &k) { return p.setInt(k, 1'700'000'000'123); },
            {none, none, QStringLiteral("int:1700000000123"), none});
        row("list of texts", "calendar_filters",
            [](app::Preferences &p, const QString &k) {
                // Holds an element with a comma and an empty element; all three must return in
                // order, so joined with '|' they read SICK|Urlaub, lang| with a trailing separator
                // for the empty one.
                return p.setStringList(k,
                                       {QStringLiteral("SICK"), QStringLiteral("Urlaub, lang"), QString()});
            },
            {none, none, none, QStringLiteral("list:SICK|Urlaub, lang|")});
        row("empty list", "calendar_filters",
            [](app::Preferences &p, const QString &k) { return p.setStringList(k, {}); },
            {none, none, none, QStringLiteral("list:")});
        // A slash is QSettings' group separator; the key must still come back under the same name.
        row("key with a slash", "calendar/view",
            [](app::Preferences &p, const QString &k) { return p.setString(k, QStringLiteral("month")); },
            {QStringLiteral("text:month"), none, none, none});
    }

    void valuesKeepTheirKindAcrossStoreObjects() {
        QFETCH(QString, key);
        QFETCH(Write, write);
        QFETCH(QStringList, expected);
        {
            OpenStore first;
            // The write's task must resolve to true before the value is read back.
            QVERIFY(await(write(*first.preferences, key)));
            // The copy answers at once ...
            QCOMPARE(readEveryKind(*first.preferences, key), expected);
        }
        // ... and a new store object, on a new native half, reads it back.
        const OpenStore second;
        // first's engine and native half are gone by now, so this reading can only come from what
        // was stored.
        QCOMPARE(readEveryKind(*second.preferences, key), expected);
    }

    void absentAndRemovedKeysGiveNone() {
        // Four "-" entries: no getter finds a value.
        const QStringList none(4, QStringLiteral("-"));
        {
            OpenStore store;
            QCOMPARE(readEveryKind(*store.preferences, QStringLiteral("never_written")), none);
            QVERIFY(await(store.preferences->setString(QStringLiteral("gone"), QStringLiteral("x"))));
            QVERIFY(await(store.preferences->remove(QStringLiteral("gone"))));
            QCOMPARE(readEveryKind(*store.preferences, QStringLiteral("gone")), none);
        }
        const OpenStore again;
        QCOMPARE(readEveryKind(*again.preferences, QStringLiteral("gone")), none);
    }

    void laterWriteOfAnotherKindReplacesTheValue() {
        {
            OpenStore store;
            // Both writes are started before either is awaited; the later string must end up
            // replacing the earlier flag.
            QCoro::Task<bool> first = store.preferences->setBool(QStringLiteral("k"), true);
            QCoro::Task<bool> second =
                store.preferences->setString(QStringLiteral("k"), QStringLiteral("jetzt Text"));
            QVERIFY(await(std::move(first)));
            QVERIFY(await(std::move(second)));
        }
        const OpenStore again;
        QCOMPARE(again.preferences->getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("jetzt Text")));
        // The old flag is gone, not kept beside the text.
        QCOMPARE(again.preferences->getBool(QStringLiteral("k")), std::nullopt);
    }

    void keysLiveInTheStoresOwnGroup() {
        // Written at top level, outside the plugin's group, in the store's text form; the store
        // must not see it.
        QSettings().setValue(QStringLiteral("foreign_key"), QStringLiteral("s:fremd"));
        {
            OpenStore store;
            QVERIFY(await(store.preferences->setBool(QStringLiteral("prefer_desktop_mode"), true)));
        }
        const QSettings settings;
        // Proves the key was stored under kSettingsGroup rather than at top level.
        QVERIFY(settings.contains(QString::fromLatin1(plugins::preferences::kSettingsGroup) +
                                  QStringLiteral("/prefer_desktop_mode")));
        const OpenStore again;
        QCOMPARE(again.preferences->getString(QStringLiteral("foreign_key")), std::nullopt);
        QCOMPARE(again.preferences->getBool(QStringLiteral("prefer_desktop_mode")),
                 std::optional<bool>(true));
    }

    void unreadableStoredValueIsSkipped() {
        QSettings settings;
        // Writes stored forms directly: "i:" followed by text that is not a number cannot be read
        // as an integer.
        settings.setValue(QString::fromLatin1(plugins::preferences::kSettingsGroup) +
                              QStringLiteral("/broken"),
                          QStringLiteral("i:zwölf"));
        settings.setValue(QString::fromLatin1(plugins::preferences::kSettingsGroup) + QStringLiteral("/fine"),
                          QStringLiteral("i:12"));
        // Flushes both entries before the store opens its own QSettings.
        settings.sync();
        // The warning must appear while the store opens, otherwise QTest fails for a missing
        // expected message; the other key still loads, as "fine" shows.
        QTest::ignoreMessage(QtWarningMsg, "Skipped the unreadable preference \"broken\"");
        const OpenStore store;
        QCOMPARE(readEveryKind(*store.preferences, QStringLiteral("broken")),
                 QStringList(4, QStringLiteral("-")));
        QCOMPARE(store.preferences->getInt(QStringLiteral("fine")), std::optional<qint64>(12));
    }

    void refusesValuesOfTheWrongKind_data() {
        namespace pf = plugins::preferences;
        QTest::addColumn<QString>("method");
        QTest::addColumn<QCborValue>("arguments");
        // Builds the argument map these channel methods take, with key and value entries.
        const auto args = [](const QCborValue &key, const QCborValue &value) {
            return QCborValue(QCborMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
        };
        QTest::newRow("setInt with a real")
            << QString::fromLatin1(pf::kSetInt) << args(QStringLiteral("k"), 1.5);
        QTest::newRow("setBool with a text")
            << QString::fromLatin1(pf::kSetBool) << args(QStringLiteral("k"), QStringLiteral("true"));
        QTest::newRow("setString with a number")
            << QString::fromLatin1(pf::kSetString) << args(QStringLiteral("k"), 3);
        QTest::newRow("setStringList with a number in it")
            << QString::fromLatin1(pf::kSetStringList)
            << args(QStringLiteral("k"), QCborArray{QStringLiteral("a"), 1});
        // A null CBOR value in place of the key text.
        QTest::newRow("without key") << QString::fromLatin1(pf::kSetString)
                                     << args(QCborValue(), QStringLiteral("v"));
        QTest::newRow("remove with empty key")
            << QString::fromLatin1(pf::kRemove) << args(QString(), QCborValue());
    }

    void refusesValuesOfTheWrongKind() {
        QFETCH(QString, method);
        QFETCH(QCborValue, arguments);
        test::PluginHost host;
        host.add(plugins::preferences::kPluginKey, plugins::registerPreferencesPlugin);
        // Talks to the channel directly, bypassing the typed setters, so wrongly typed values can
        // be sent.
        const engine::MethodChannel channel(host.app(), QString::fromLatin1(plugins::preferences::kChannel));
        try {
            await(channel.invokeMethod(method, arguments));
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            // Every row must be refused with kBadArguments.
            QCOMPARE(e.code(), QString::fromLatin1(plugins::kBadArguments));
        }
        // An empty map from getAll shows the refused call stored nothing.
        const QCborValue all =
            await(channel.invokeMethod(QString::fromLatin1(plugins::preferences::kGetAll)));
        QCOMPARE(all, QCborValue(QCborMap()));
    }

    void openFailsWithoutNativeHalf() {
        test::PluginHost host;
        // No plugin is registered, so open finds no handler on the channel.
        QVERIFY_THROWS_EXCEPTION(engine::MissingPluginException, await(app::Preferences::open(host.app())));
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
