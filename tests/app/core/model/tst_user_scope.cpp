/*
 * Checks user scopes against expected tables. It covers each scope's index, name and label,
 * parsing by exact name with ArgumentError on failure, and implication between every pair of
 * scopes. granted() holds the expected closure. implication_data pairs every scope from
 * allUserScopes with every other, and accountWith wraps names in an Account for hasScope and
 * hasAnyScope.
 */
#include "app/core/model/account.h"
#include "app/core/model/errors.h"
#include "app/core/model/user_scope.h"

#include <QTest>

using namespace quorvel::app;

// Lets UserScope values be stored in QTest data columns.
Q_DECLARE_METATYPE(quorvel::app::UserScope)

namespace {

// userScopeByName throws ArgumentError on an unknown name, so every name given here must be exact.
QList<UserScope> scopes(const QStringList &names) {
    QList<UserScope> list;
    for (const QString &name : names)
        list.append(userScopeByName(name));
    return list;
}

// Only the scopes matter to the checks; the id is fixed.
Account accountWith(const QStringList &names) {
    Account account;
    account.id = QStringLiteral("a1");
    account.scopes = scopes(names);
    return account;
}

// Everything each scope grants, itself included: the closure of the
// implication table.
QStringList granted(UserScope held) {
    // The technician group: granted by TECHNICIAN itself and by each admin scope below.
    const QStringList technician{QStringLiteral("TECHNICIAN"), QStringLiteral("SERVICES"),
                                 QStringLiteral("SICK"), QStringLiteral("HOLIDAY"),
                                 QStringLiteral("PAYSLIP")};
    switch (held) {
    // SUPER_ADMIN grants every scope except DESKTOP.
    case UserScope::SUPER_ADMIN: {
        QStringList all;
        for (UserScope scope : allUserScopes()) {
            if (scope != UserScope::DESKTOP)
                all.append(scopeName(scope));
        }
        return all;
    }
    // COMPANY_ADMIN grants the manage scopes and the technician group, but not SUB_MANAGE or
    // SUB_VIEW.
    case UserScope::COMPANY_ADMIN:
        return QStringList{QStringLiteral("COMPANY_ADMIN"),   QStringLiteral("SICK_MANAGE"),
                           QStringLiteral("HOLIDAY_MANAGE"),  QStringLiteral("ACCOUNT_MANAGE"),
                           QStringLiteral("SERVICES_MANAGE"), QStringLiteral("PAYSLIP_MANAGE"),
                           QStringLiteral("BAE_MANAGE")} +
               technician;
    case UserScope::SUB_MANAGE:
        return QStringList{QStringLiteral("SUB_MANAGE"), QStringLiteral("SUB_VIEW")} + technician;
    case UserScope::SUB_VIEW:
        return QStringList{QStringLiteral("SUB_VIEW")} + technician;
    case UserScope::TECHNICIAN:
        return technician;
    // Any other scope grants only itself. SICK_MANAGE, for example, does not grant SICK.
    default:
        return {scopeName(held)};
    }
}

} // namespace

class TestUserScope : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The row order must match the enum: row i expects int(scope) == i and position i in
    // allUserScopes.
    void namesAndLabels_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        const QList<std::pair<const char *, const char16_t *>> table{
            {"SUPER_ADMIN", u"Super Admin"}, {"COMPANY_ADMIN", u"Admin"},
            {"SUB_MANAGE", u"Sub-Admin"},    {"SUB_VIEW", u"Sub-View"},
            {"TECHNICIAN", u"Techniker"},    {"ACCOUNT_MANAGE", u"Accounts"},
            {"SERVICES", u"Services"},       {"SERVICES_MANAGE", u"Service Admin"},
            {"SICK", u"Krankmeldung"},       {"SICK_MANAGE", u"Krank Admin"},
            {"PAYSLIP", u"Abrechnung"},      {"PAYSLIP_MANAGE", u"Abrechnung Admin"},
            {"HOLIDAY", u"Urlaub"},          {"HOLIDAY_MANAGE", u"Urlaub Admin"},
            {"BAE_MANAGE", u"BAE Admin"},    {"DESKTOP", u"Desktop"},
        };
        // Each row is named by its scope name.
        for (int i = 0; i < table.size(); ++i)
            QTest::newRow(table[i].first)
                << i << QString::fromLatin1(table[i].first) << QString::fromUtf16(table[i].second);
    }

    void namesAndLabels() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, label);
        const UserScope scope = userScopeByName(name);
        QCOMPARE(int(scope), index);
        QCOMPARE(allUserScopes()[std::size_t(index)], scope);
        QCOMPARE(scopeName(scope), name);
        QCOMPARE(scopeLabel(scope), label);
        // Debug text is the name with a "UserScope." prefix.
        QCOMPARE(scopeDebugText(scope), QStringLiteral("UserScope.") + name);
    }

    // Parsing is exact. Case, surrounding blanks and the debug prefix all make a name unknown. For
    // unknown rows the scope column is ignored.
    void parsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<UserScope>("scope");
        QTest::newRow("exact") << QStringLiteral("TECHNICIAN") << true << UserScope::TECHNICIAN;
        QTest::newRow("last") << QStringLiteral("DESKTOP") << true << UserScope::DESKTOP;
        QTest::newRow("lower case") << QStringLiteral("technician") << false << UserScope::TECHNICIAN;
        QTest::newRow("empty") << QString() << false << UserScope::TECHNICIAN;
        QTest::newRow("blank around") << QStringLiteral(" TECHNICIAN") << false << UserScope::TECHNICIAN;
        QTest::newRow("diagnostic form") << QStringLiteral("UserScope.SICK") << false << UserScope::SICK;
    }

    void parsing() {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QFETCH(UserScope, scope);
        // parseUserScope returns nullopt for an unknown name, where userScopeByName throws.
        const std::optional<UserScope> parsed = parseUserScope(text);
        QCOMPARE(parsed.has_value(), known);
        if (known) {
            QCOMPARE(*parsed, scope);
            QCOMPARE(userScopeByName(text), scope);
            return;
        }
        try {
            userScopeByName(text);
            // Reached only if no exception was thrown.
            QFAIL("expected ArgumentError");
        } catch (const ArgumentError &error) {
            // The error carries the parameter name, a fixed message and the rejected text.
            // errorText combines them, with the text in quotes.
            QCOMPARE(error.name(), QStringLiteral("name"));
            QCOMPARE(error.message(), QStringLiteral("No enum value with that name"));
            QCOMPARE(error.invalidValue(), text);
            QCOMPARE(
                errorText(error),
                QStringLiteral("Invalid argument (name): No enum value with that name: \"%1\"").arg(text));
        }
    }

    // Every pair of scopes against the closure of the implication table.
    void implication_data() {
        QTest::addColumn<UserScope>("held");
        QTest::addColumn<UserScope>("wanted");
        QTest::addColumn<bool>("implied");
        for (UserScope held : allUserScopes()) {
            const QStringList grants = granted(held);
            for (UserScope wanted : allUserScopes()) {
                // Row names read "HELD -> WANTED".
                const QByteArray row =
                    (scopeName(held) + QStringLiteral(" -> ") + scopeName(wanted)).toLatin1();
                // The expected result is whether wanted appears in held's closure.
                QTest::newRow(row.constData()) << held << wanted << grants.contains(scopeName(wanted));
            }
        }
    }

    void implication() {
        QFETCH(UserScope, held);
        QFETCH(UserScope, wanted);
        QFETCH(bool, implied);
        QCOMPARE(scopeImplies(held, wanted), implied);
        // An account holding just one scope must agree with scopeImplies.
        QCOMPARE(hasScope(accountWith({scopeName(held)}), wanted), implied);
    }

    void accountScopes_data() {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<bool>("any");
        QTest::newRow("no scopes, technician")
            << QStringList{} << QStringList{QStringLiteral("TECHNICIAN")} << false;
        QTest::newRow("no scopes, desktop")
            << QStringList{} << QStringList{QStringLiteral("DESKTOP")} << false;
        QTest::newRow("sub view has technician")
            << QStringList{QStringLiteral("SUB_VIEW")} << QStringList{QStringLiteral("TECHNICIAN")} << true;
        QTest::newRow("sub view has services")
            << QStringList{QStringLiteral("SUB_VIEW")} << QStringList{QStringLiteral("SERVICES")} << true;
        QTest::newRow("sub view has payslip")
            << QStringList{QStringLiteral("SUB_VIEW")} << QStringList{QStringLiteral("PAYSLIP")} << true;
        QTest::newRow("sub view lacks sub manage")
            << QStringList{QStringLiteral("SUB_VIEW")} << QStringList{QStringLiteral("SUB_MANAGE")} << false;
        QTest::newRow("company admin has bae manage") << QStringList{QStringLiteral("COMPANY_ADMIN")}
                                                      << QStringList{QStringLiteral("BAE_MANAGE")} << true;
        QTest::newRow("company admin lacks sub view") << QStringList{QStringLiteral("COMPANY_ADMIN")}
                                                      << QStringList{QStringLiteral("SUB_VIEW")} << false;
        // Scopes held together combine: SUPER_ADMIN supplies the SUB_VIEW that COMPANY_ADMIN
        // lacks.
        QTest::newRow("company admin with super admin has sub view")
            << QStringList{QStringLiteral("COMPANY_ADMIN"), QStringLiteral("SUPER_ADMIN")}
            << QStringList{QStringLiteral("SUB_VIEW")} << true;
        // Even SUPER_ADMIN does not grant DESKTOP; it has to be held.
        QTest::newRow("super admin without desktop")
            << QStringList{QStringLiteral("SUPER_ADMIN")} << QStringList{QStringLiteral("DESKTOP")} << false;
        QTest::newRow("desktop held") << QStringList{QStringLiteral("TECHNICIAN"), QStringLiteral("DESKTOP")}
                                      << QStringList{QStringLiteral("DESKTOP")} << true;
        QTest::newRow("management scope lacks plain one")
            << QStringList{QStringLiteral("SICK_MANAGE")} << QStringList{QStringLiteral("SICK")} << false;
        // An empty wanted list is false, whatever is held.
        QTest::newRow("any: empty list")
            << QStringList{QStringLiteral("SUPER_ADMIN")} << QStringList{} << false;
        QTest::newRow("any: second matches")
            << QStringList{QStringLiteral("TECHNICIAN")}
            << QStringList{QStringLiteral("DESKTOP"), QStringLiteral("SICK")} << true;
        QTest::newRow("any: none matches")
            << QStringList{QStringLiteral("HOLIDAY_MANAGE")}
            << QStringList{QStringLiteral("HOLIDAY"), QStringLiteral("SUB_VIEW")} << false;
    }

    void accountScopes() {
        QFETCH(QStringList, held);
        QFETCH(QStringList, wanted);
        QFETCH(bool, any);
        const Account account = accountWith(held);
        QCOMPARE(hasAnyScope(account, scopes(wanted)), any);
        // hasScope is checked only when a single scope is wanted.
        if (wanted.size() == 1)
            QCOMPARE(hasScope(account, userScopeByName(wanted.first())), any);
    }

    // DESKTOP implies itself even though it has no direct implications, so self-implication does
    // not come from the table.
    void selfImplicationWithoutTable() {
        QVERIFY(directImplications(UserScope::DESKTOP).isEmpty());
        QVERIFY(scopeImplies(UserScope::DESKTOP, UserScope::DESKTOP));
    }
};

QTEST_GUILESS_MAIN(TestUserScope)
#include "tst_user_scope.moc"
