/*
 * Drives one system camera through Qt Multimedia and reports to a CameraListener. The constructor
 * wires the capture session to a video sink; start picks a device by id, forwards its activity and
 * error signals to the listener and starts it, and stop undoes those steps in reverse. Only the
 * latest sink frame is kept and converted to a QImage in one queued call, so a busy event loop
 * skips stale frames instead of piling up conversions. While no camera is open, torch and zoom
 * calls do nothing or report off and 1.0.
 */
#include "plugins/barcode_scanner/camera_module/qt_camera_source.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace quorvel::plugins::barcode_scanner {

namespace {

// Positions other than back and front map to Unknown.
CameraFacing facingOf(QCameraDevice::Position position) {
    switch (position) {
    case QCameraDevice::BackFace:
        return CameraFacing::Back;
    case QCameraDevice::FrontFace:
        return CameraFacing::Front;
    default:
        return CameraFacing::Unknown;
    }
}

} // namespace

QtCameraSource::QtCameraSource(CameraListener *listener)
    : m_listener(listener) {
    m_capture.setVideoSink(&m_sink);
    // The sink may report from a backend thread; the context makes it a
    // queued call on the event loop.
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &QtCameraSource::takeFrame);
}

QtCameraSource::~QtCameraSource() {
    stop();
}

QList<CameraDescription> QtCameraSource::cameras() const {
    QList<CameraDescription> list;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        list.append({device.id(), device.description(), facingOf(device.position()), device.isDefault()});
    return list;
}

void QtCameraSource::start(const QByteArray &cameraId) {
    // Any running camera is released first, so start also serves as a switch.
    stop();
    QCameraDevice chosen;
    // Devices are listed afresh on each start; with duplicate ids the last match wins, and an id
    // no longer listed leaves chosen null.
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        if (device.id() == cameraId)
            chosen = device;
    if (chosen.isNull()) {
        m_listener->cameraFailed(QStringLiteral("Die Kamera ist nicht mehr verfügbar."));
        return;
    }
    m_camera = std::make_unique<QCamera>(chosen);
    connect(m_camera.get(), &QCamera::activeChanged, this,
            [this](bool active) { m_listener->cameraActiveChanged(active); });
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
        // NoError is not passed on; only real errors reach the listener, with a fallback text when
        // Qt gives none.
        if (error == QCamera::NoError)
            return;
        m_listener->cameraFailed(text.isEmpty() ? QStringLiteral("Die Kamera meldet einen Fehler.") : text);
    });
    m_capture.setCamera(m_camera.get());
    m_camera->start();
}

void QtCameraSource::stop() {
    if (!m_camera)
        return;
    // Disconnecting first keeps stop's own activeChanged and errors from reaching the listener.
    m_camera->disconnect(this);
    m_camera->stop();
    m_capture.setCamera(nullptr);
    m_camera.reset();
    // Drops a pending frame, so an already queued convertLatest finds nothing to convert.
    m_latest = QVideoFrame();
}

bool QtCameraSource::isActive() const {
    return m_camera && m_camera->isActive();
}

bool QtCameraSource::isTorchSupported() const {
    return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
}

bool QtCameraSource::isTorchOn() const {
    return m_camera && m_camera->torchMode() == QCamera::TorchOn;
}

void QtCameraSource::setTorchOn(bool on) {
    if (m_camera)
        m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

// Without a camera the zoom range is 1 to 1.
float QtCameraSource::minimumZoomFactor() const {
    return m_camera ? m_camera->minimumZoomFactor() : 1.0f;
}

float QtCameraSource::maximumZoomFactor() const {
    return m_camera ? m_camera->maximumZoomFactor() : 1.0f;
}

float QtCameraSource::zoomFactor() const {
    return m_camera ? m_camera->zoomFactor() : 1.0f;
}

void QtCameraSource::setZoomFactor(float factor) {
    if (m_camera)
        m_camera->setZoomFactor(factor);
}

void QtCameraSource::takeFrame(const QVideoFrame &frame) {
    if (!m_camera)
        return;
    // Frames that queue up while the event loop is busy are not converted
    // one by one: only the latest is, once the loop gets to it.
    m_latest = frame;
    if (m_conversionQueued)
        return;
    m_conversionQueued = true;
    QMetaObject::invokeMethod(this, &QtCameraSource::convertLatest, Qt::QueuedConnection);
}

void QtCameraSource::convertLatest() {
    m_conversionQueued = false;
    const QVideoFrame frame = std::exchange(m_latest, QVideoFrame());
    if (!frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (!image.isNull())
        m_listener->cameraFrameArrived(image);
}

} // namespace quorvel::plugins::barcode_scanner
