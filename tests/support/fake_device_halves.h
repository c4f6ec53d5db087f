#pragma once

// Test-only: native halves of the camera permission, the image picker and
// the URL launcher on their real channel names, on the native side of a
// message hub. Each records its calls and answers as told.

#include <QCborValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::test {

class FakePermissionService {
public:
    explicit FakePermissionService(engine::BinaryMessenger *nativeSide);
    ~FakePermissionService();
    FakePermissionService(const FakePermissionService &) = delete;
    FakePermissionService &operator=(const FakePermissionService &) = delete;

    QString answer = QStringLiteral("granted"); // the status text of every request
    QStringList calls;                          // "request camera", ...

private:
    engine::BinaryMessenger *m_native;
};

class FakeImagePicker {
public:
    explicit FakeImagePicker(engine::BinaryMessenger *nativeSide);
    ~FakeImagePicker();
    FakeImagePicker(const FakeImagePicker &) = delete;
    FakeImagePicker &operator=(const FakeImagePicker &) = delete;

    // The file the next picks return; none: the user cancels.
    std::optional<QString> nextPath;
    QList<QCborValue> calls; // the arguments of each pickImage

private:
    engine::BinaryMessenger *m_native;
};

class FakeUrlLauncher {
public:
    explicit FakeUrlLauncher(engine::BinaryMessenger *nativeSide);
    ~FakeUrlLauncher();
    FakeUrlLauncher(const FakeUrlLauncher &) = delete;
    FakeUrlLauncher &operator=(const FakeUrlLauncher &) = delete;

    bool opens = true;    // the answer of launch
    QStringList launched; // the URLs given to launch

private:
    engine::BinaryMessenger *m_native;
};

} // namespace quorvel::test
