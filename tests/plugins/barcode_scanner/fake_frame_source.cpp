/*
 * Drives the fake camera's runs: start records the id, then either reports the set failure or
 * becomes active with torch and zoom reset and the first frame posted, while stop and breakDown
 * end a run.
 */
#include "tests/plugins/barcode_scanner/fake_frame_source.h"

#include "plugins/barcode_scanner/scanner/barcode_decoder.h"

#include <QPointer>
#include <QTimer>

namespace quorvel::test {

// The id is recorded before the failure check, so failed starts are counted too.
void FakeFrameSource::start(const QByteArray &cameraId) {
    startedIds.append(cameraId);
    if (failStartWith) {
        Q_EMIT failed(*failStartWith);
        return;
    }
    m_active = true;
    torchOn = false;
    zoom = minZoom;
    Q_EMIT activeChanged(true);
    if (!firstFrame.isNull()) {
        const QImage frame = firstFrame;
        // The frame is copied into the callback and m_active is checked when it fires, so a stop
        // before the next event-loop turn suppresses it; with `this` as context the callback is
        // dropped if the source is destroyed.
        QTimer::singleShot(0, this, [this, frame]() {
            if (m_active)
                feed(frame);
        });
    }
}

void FakeFrameSource::stop() {
    ++stopCount;
    m_active = false;
    torchOn = false;
}

void FakeFrameSource::breakDown(const QString &message, bool unplug) {
    // The list is emptied before `failed` is emitted, so whatever reacts to the failure already
    // sees no cameras; m_active is left unchanged.
    if (unplug)
        cameraList.clear();
    Q_EMIT failed(message);
}

plugins::barcode_scanner::CameraMachinery fakeMachinery(FakeFrameSource *source) {
    using namespace plugins::barcode_scanner;
    // The unique_ptr takes ownership of `source`; the test keeps only its raw pointer.
    return {std::unique_ptr<FrameSource>(source), &decodeBarcodes};
}

plugins::barcode_scanner::CameraDescription
camera(const char *id, plugins::barcode_scanner::CameraFacing facing, bool isDefault) {
    return {QByteArray(id), QString::fromLatin1(id), facing, isDefault};
}

} // namespace quorvel::test
