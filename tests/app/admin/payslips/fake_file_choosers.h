/*
 * Stands in for the native side of the file picker and file-open panel channels: each fake
 * registers a method-call handler on the given messenger when it is built and removes it when
 * destroyed. Tests set answer and path before the page calls the channel, then read calls
 * afterwards; both fields are read or updated at the moment of each call.
 */
#pragma once

// Test-only: native halves of the file picker and of the file-open panel on
// their real channel names. Each answers every call as told and counts them.

#include "engine/method_channel.h"
#include "plugins/file_picker/file_picker_channel.h"
#include "plugins/file_selector/file_selector_channel.h"

#include <QCborMap>
#include <QFileInfo>
#include <QString>

namespace quorvel::test {

class FakeFileChooser {
public:
    // Cancel answers success with null, File answers a path/name/size map, Fail answers an error,
    // and Missing answers not-implemented even for the expected method.
    enum class Answer { Cancel, File, Fail, Missing };

    // The handler captures this, so the fake must outlive its registration; copying is deleted so
    // that no copy can drop or outlive the handler.
    FakeFileChooser(engine::BinaryMessenger *nativeSide, const char *channel, const char *method)
        : m_native(nativeSide)
        , m_channel(QString::fromLatin1(channel)) {
        const QString wanted = QString::fromLatin1(method);
        engine::MethodChannel(m_native, m_channel)
            .setMethodCallHandler([this, wanted](const engine::MethodCall &call,
                                                 const engine::MethodResult &result) {
                // Any other method is refused and not counted.
                if (call.method != wanted) {
                    result.notImplemented();
                    return;
                }
                // Every call to the expected method is counted before answering, whatever the
                // answer is.
                ++calls;
                switch (answer) {
                case Answer::Cancel:
                    result.success(QCborValue(nullptr));
                    break;
                case Answer::File:
                    // Name and size are read from the file system at the moment of each call.
                    result.success(QCborMap{{QLatin1String("path"), path},
                                            {QLatin1String("name"), QFileInfo(path).fileName()},
                                            {QLatin1String("size"), QFileInfo(path).size()}});
                    break;
                case Answer::Fail:
                    result.error(QStringLiteral("already-active"), QStringLiteral("Auswahl läuft bereits"));
                    break;
                case Answer::Missing:
                    result.notImplemented();
                    break;
                }
            });
    }
    // Clearing the handler stops calls from reaching a destroyed fake.
    ~FakeFileChooser() { engine::MethodChannel(m_native, m_channel).setMethodCallHandler({}); }
    FakeFileChooser(const FakeFileChooser &) = delete;
    FakeFileChooser &operator=(const FakeFileChooser &) = delete;

    Answer answer = Answer::Cancel;
    QString path; // the file of Answer::File
    int calls = 0;

private:
    engine::BinaryMessenger *m_native;
    QString m_channel;
};

// The picker and the panel of one test.
struct FakeFileChoosers {
    // The picker answers kPickPdf on the file-picker channel; the panel answers kOpenPdf on the
    // file-selector channel.
    explicit FakeFileChoosers(engine::BinaryMessenger *nativeSide)
        : picker(nativeSide, plugins::file_picker::kChannel, plugins::file_picker::kPickPdf)
        , panel(nativeSide, plugins::file_selector::kChannel, plugins::file_selector::kOpenPdf) {}
    FakeFileChooser picker;
    FakeFileChooser panel;
};

} // namespace quorvel::test
