/*
 * Hosts the scanner as a navigator page: an app bar with torch and camera-switch actions over a
 * ScannerBody. Both are driven by one ScannerState, which owns the controller. State changes
 * re-render the torch button and the body, messages become snack bars, and an accepted code closes
 * the page with that code as its result. The camera opens on the first show and closes when the
 * page leaves its navigator or is destroyed, whichever comes first. Application state changes are
 * passed on as scanner lifecycle events.
 */
#include "app/employee/scanner/scanner_screen.h"

#include "app/employee/scanner/barcode_scanner_controller.h"
#include "app/employee/scanner/scanner_body.h"
#include "app/employee/scanner/scanner_state.h"
#include "app/ui/app_bar_title.h"

#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/scaffold.h"

#include <QGuiApplication>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Maps Qt's application state onto the scanner lifecycle; Hidden, and any value not listed,
// becomes Hidden, which the state ignores.
ScannerLifecycle lifecycleOf(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return ScannerLifecycle::Resumed;
    case Qt::ApplicationInactive:
        return ScannerLifecycle::Inactive;
    case Qt::ApplicationSuspended:
        return ScannerLifecycle::Paused;
    case Qt::ApplicationHidden:
        break;
    }
    return ScannerLifecycle::Hidden;
}

} // namespace

ScannerScreen::ScannerScreen(QWidget *parent)
    : ScannerScreen(new BarcodeScannerController, parent) {}

ScannerScreen::ScannerScreen(BarcodeScannerController *controller, QWidget *parent)
    : QWidget(parent)
    , m_state(new ScannerState(controller, this)) {
    setObjectName(QStringLiteral("scannerScreen"));
    auto *scaffold = new toolkit::Scaffold(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    auto *bar = new toolkit::AppBar;
    setAppBarTitle(bar, QStringLiteral("Scanner"));
    m_torchButton = bar->addIconAction(toolkit::glyphs::flashOff, QStringLiteral("Taschenlampe an"));
    m_torchButton->setObjectName(QStringLiteral("scannerTorchButton"));
    connect(m_torchButton, &QAbstractButton::clicked, this, [this]() { m_state->toggleTorch(); });
    m_cameraButton = bar->addIconAction(toolkit::glyphs::cameraswitch, QStringLiteral("Kamera wechseln"));
    m_cameraButton->setObjectName(QStringLiteral("scannerCameraButton"));
    connect(m_cameraButton, &QAbstractButton::clicked, this, [this]() { m_state->switchCamera(); });
    scaffold->setAppBar(bar);

    m_body = new ScannerBody(m_state);
    scaffold->setBody(m_body);

    connect(m_state, &ScannerState::changed, this, &ScannerScreen::render);
    connect(m_state, &ScannerState::message, this, &ScannerScreen::showMessage);
    connect(m_state, &ScannerState::accepted, this, &ScannerScreen::close);
    // qGuiApp is null without a QGuiApplication, and the screen then gets no lifecycle events.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            m_state->onScannerLifecycleChange(lifecycleOf(state));
        });
    render();
}

ScannerScreen::~ScannerScreen() {
    // Closing is idempotent, so this does nothing more when hideEvent has already closed the
    // state.
    m_state->close();
}

void ScannerScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Opened once it is shown, so the camera starts with the laid-out window.
    if (m_opened)
        return;
    // Set before opening, so later shows after a hide do not start the camera a second time.
    m_opened = true;
    m_state->open();
}

void ScannerScreen::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // Taken off its navigator: the camera goes at once, not when the page is deleted.
    const toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    // m_opened keeps a page that was never shown from closing here; a page merely covered by
    // another stays in its navigator and keeps its camera.
    if (m_opened && navigator && navigator->indexOf(this) < 0)
        m_state->close();
}

// The torch glyph, tooltip and accessible name follow the state's torch flag, and the body
// re-renders from the same state.
void ScannerScreen::render() {
    const bool on = m_state->isTorchOn();
    const QString torchText = on ? QStringLiteral("Taschenlampe aus") : QStringLiteral("Taschenlampe an");
    m_torchButton->setGlyph(on ? toolkit::glyphs::flashOn : toolkit::glyphs::flashOff);
    m_torchButton->setToolTip(torchText);
    m_torchButton->setAccessibleName(torchText);
    m_body->render();
}

void ScannerScreen::showMessage(const QString &text) {
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
        navigator->showSnackBar(text);
}

// Pops this page with the code as its result; without a navigator nothing happens.
void ScannerScreen::close(const QString &code) {
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
        navigator->close(this, QVariant(code));
}

} // namespace quorvel::app
