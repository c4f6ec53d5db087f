#pragma once

// Test-only: a test main that starts the offscreen platform with a screen
// configuration of its own (a JSON file beside the test).

#include <QTest>

#define QUORVEL_OFFSCREEN_TEST_MAIN(TestObject, Application, ConfigFile)                                     \
    int main(int argc, char *argv[]) {                                                                       \
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + QByteArray(ConfigFile));     \
        Application application(argc, argv);                                                                 \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
