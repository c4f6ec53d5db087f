/*
 * Builds the scanner body as stacked layers that are sized by hand rather than by a layout. From
 * the bottom up these are the camera picture or error view, the overlay, the hint, the zoom row
 * and the note. Input goes one way into ScannerState: slider zoom, retry starts, and the scan area
 * after each layout. render() reads the state back into error visibility, texture id and slider
 * position. layoutLayers runs on every resize and theme change, and each run also reports the scan
 * window to the state.
 */
#include "app/employee/scanner/scanner_body.h"

#include "app/employee/scanner/scanner_rules.h"
#include "app/employee/scanner/scanner_state.h"

#include "engine/texture_view.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/theme/theme_data.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

namespace {

// Glyph code points given to toolkit::IconLabel; the zoom-in glyph comes from toolkit::glyphs
// instead.
constexpr char32_t kZoomOutGlyph = 0xe900;
constexpr char32_t kNoCameraGlyph = 0xe04c; // videocam_off
// The slider runs from 0 to kZoomSteps and maps linearly onto the state's 0 to 1 zoom: slider
// value 37 gives zoom 0.37.
constexpr int kZoomSteps = 100;
// Pixel distances for layoutLayers: the hint and zoom row are measured up from the bottom edge,
// the note down from the top, and all three keep kSideInset from each side.
constexpr int kHintBottom = 90;
constexpr int kZoomBottom = 20;
constexpr int kSideInset = 16;
constexpr int kNoteTop = 16;

// Creates a centred, word-wrapped label styled by its stylesheet, with an object name so it can be
// found by findChild.
QLabel *boxedLabel(const QString &text, const QString &style, const char *name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// A fixed white that does not follow the theme; the icons sit on the camera picture or on the
// black background.
toolkit::ThemeColor white() {
    return toolkit::colors::fixed(Qt::white);
}

} // namespace

ScannerOverlay::ScannerOverlay(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("scannerOverlay"));
    // Clicks pass through the overlay to the widgets below, so the error view's retry button stays
    // usable even though layoutLayers raises the overlay above it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is drawn behind the overlay, so only the scrim's alpha darkens the camera
    // picture.
    setAttribute(Qt::WA_NoSystemBackground);
}

void ScannerOverlay::setPainter(const ScannerOverlayPainter &painter) {
    // Compared before the assignment, while the old painter is still held; a redraw is scheduled
    // only when the window or colour changed, so layouts with the same geometry cost nothing.
    const bool repaint = painter.shouldRepaint(m_painter);
    m_painter = painter;
    if (repaint)
        update();
}

void ScannerOverlay::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The painter covers the whole widget, which layoutLayers keeps equal to the body's rect.
    m_painter.paint(painter, QRectF(rect()));
}

ScannerBody::ScannerBody(ScannerState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("scannerBody"));
    // The body fills black, so nothing behind it shows before the first camera frame or when there
    // is no texture registry.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // The camera picture needs the engine's texture registry; without one a plain widget takes its
    // place, m_textureView stays null and render() skips texture updates.
    if (auto *textures = qobject_cast<engine::TextureRegistry *>(state->controller()->textures())) {
        // Starts on texture 0; render() switches it to the id the state got from the started
        // camera.
        m_textureView = new engine::TextureView(textures, 0, this);
        m_camera = m_textureView;
    } else {
        m_camera = new QWidget(this);
    }
    m_camera->setObjectName(QStringLiteral("scannerCameraView"));
    // Built now and hidden; render() shows it instead of the camera whenever the state holds an
    // error.
    m_errorView = buildError();

    m_overlay = new ScannerOverlay(this);

    m_hint =
        boxedLabel(QStringLiteral("SNR-Barcode in den Rahmen halten"),
                   QStringLiteral("QLabel { background: rgba(0, 0, 0, 138); color: white; font-weight: bold;"
                                  " border-radius: 14px; padding: 8px 14px; }"),
                   "scannerHint", this);
    // Kept on one line; layoutLayers caps its width at the body width minus both side insets.
    m_hint->setWordWrap(false);

    m_zoomRow = new QWidget(this);
    m_zoomRow->setObjectName(QStringLiteral("scannerZoomRow"));
    auto *zoomLayout = new QHBoxLayout(m_zoomRow);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->addWidget(new toolkit::IconLabel(kZoomOutGlyph, 24, white(), m_zoomRow));
    m_zoom = new QSlider(Qt::Horizontal, m_zoomRow);
    m_zoom->setObjectName(QStringLiteral("scannerZoomSlider"));
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    m_zoom->setRange(0, kZoomSteps);
    zoomLayout->addWidget(m_zoom, 1);
    zoomLayout->addWidget(new toolkit::IconLabel(toolkit::glyphs::zoomIn, 24, white(), m_zoomRow));
    // Slider moves go to the state, which clamps the value, emits changed and forwards it to the
    // controller.
    connect(m_zoom, &QSlider::valueChanged, this,
            [this](int value) { m_state->setZoom(double(value) / kZoomSteps); });

    m_note = boxedLabel(
        QStringLiteral("Hinweis: Auf Desktop/Simulator kann die Kamera-Erkennung eingeschränkt sein."),
        QStringLiteral("QLabel { background: rgba(0, 0, 0, 115); color: rgba(255, 255, 255, 200);"
                       " font-size: 12px; border-radius: 10px; padding: 8px 10px; }"),
        "scannerNote", this);

    // The slider's colours follow the theme's primary colour, and layoutLayers reads the overlay's
    // frame colour from the current theme, so both are redone here.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &theme) {
        m_zoom->setStyleSheet(
            QStringLiteral("QSlider::groove:horizontal { height: 4px; background: rgba(255, 255, 255, 90);"
                           " border-radius: 2px; }"
                           "QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                           "QSlider::handle:horizontal { background: %1; width: 18px; height: 18px;"
                           " margin: -7px 0; border-radius: 9px; }")
                .arg(theme.colors.primary.name()));
        layoutLayers();
    });
    // Brings the widgets in line with the state before the first show.
    render();
}

// Builds the full-size error layer: an icon, a fixed title, the state's error description and a
// retry button that calls startScanner, which clears the error on its way in.
QWidget *ScannerBody::buildError() {
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("scannerErrorView"));
    view->setAutoFillBackground(true);
    QPalette black = view->palette();
    black.setColor(QPalette::Window, Qt::black);
    view->setPalette(black);
    auto *layout = new QVBoxLayout(view);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    auto *icon = new toolkit::IconLabel(kNoCameraGlyph, 64, white(), view);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("Kamera konnte nicht gestartet werden."), view);
    title->setObjectName(QStringLiteral("scannerErrorTitle"));
    title->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 16px; }"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_errorDetails = new QLabel(view);
    m_errorDetails->setObjectName(QStringLiteral("scannerErrorDetails"));
    m_errorDetails->setStyleSheet(
        QStringLiteral("QLabel { color: rgba(255, 255, 255, 180); font-size: 12px; }"));
    m_errorDetails->setAlignment(Qt::AlignCenter);
    m_errorDetails->setWordWrap(true);
    layout->addWidget(m_errorDetails);
    auto *retry = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Erneut versuchen"),
                                      view, toolkit::glyphs::refresh);
    retry->setObjectName(QStringLiteral("scannerRetryButton"));
    connect(retry, &QPushButton::clicked, this, [this]() { m_state->startScanner(); });
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    view->hide();
    return view;
}

void ScannerBody::render() {
    const std::optional<ScannerError> &error = m_state->error();
    // Exactly one of camera and error view is visible; the details text is refreshed only while
    // there is an error, so it keeps the last text when hidden.
    m_errorView->setVisible(error.has_value());
    m_camera->setVisible(!error);
    if (error)
        m_errorDetails->setText(error->description());
    // Set only on change, and only when a TextureView exists.
    if (m_textureView && m_textureView->textureId() != m_state->textureId())
        m_textureView->setTextureId(m_state->textureId());
    // Rounded to the nearest step: zoom 0.374 gives 37.
    const int zoom = int(std::lround(m_state->zoom() * kZoomSteps));
    if (m_zoom->value() != zoom) {
        // Blocks valueChanged, so writing the state's value back into the slider does not call
        // setZoom again and resend the same zoom to the camera.
        const QSignalBlocker quiet(m_zoom);
        m_zoom->setValue(zoom);
    }
}

void ScannerBody::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

// Example: a 400 by 800 body gets the scan window (40, 340, 320, 120) for both the overlay and the
// reported scan area.
void ScannerBody::layoutLayers() {
    const QRect all = rect();
    m_camera->setGeometry(all);
    m_errorView->setGeometry(all);
    m_overlay->setGeometry(all);

    const QRectF window = scanWindowFor(width(), height());
    m_overlay->setPainter(ScannerOverlayPainter(window, toolkit::currentTheme().colors.primary));
    // No area is reported while the size is empty, as before the first layout; the state keeps the
    // last area it got.
    if (!size().isEmpty())
        m_state->setScanArea(ScanArea{window, QSizeF(size())});

    // The hint's width is capped at the body width less both insets, never below zero, and its
    // height at 1000; it is centred with its bottom kHintBottom above the body's bottom.
    const QSize hint = m_hint->sizeHint().boundedTo(QSize(std::max(0, width() - 2 * kSideInset), 1000));
    m_hint->setGeometry((width() - hint.width()) / 2, height() - kHintBottom - hint.height(), hint.width(),
                        hint.height());

    const int rowHeight = m_zoomRow->sizeHint().height();
    // The zoom row spans the width less both insets, with its bottom kZoomBottom above the body's
    // bottom.
    m_zoomRow->setGeometry(kSideInset, height() - kZoomBottom - rowHeight,
                           std::max(0, width() - 2 * kSideInset), rowHeight);

    const int noteWidth = std::max(0, width() - 2 * kSideInset);
    // The note's height follows its wrapped text at the given width.
    m_note->setGeometry(kSideInset, kNoteTop, noteWidth, m_note->heightForWidth(noteWidth));

    // Raising in this order keeps the overlay, hint, zoom row and note above the camera and error
    // view, with the note topmost.
    m_overlay->raise();
    m_hint->raise();
    m_zoomRow->raise();
    m_note->raise();
}

} // namespace quorvel::app
