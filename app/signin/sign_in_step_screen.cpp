#include "app/signin/sign_in_step_screen.h"

#include "app/signin/sign_in_frame.h"
#include "app/signin/sign_in_parts.h"
#include "toolkit/navigation/navigator.h"

#include <QTimer>
#include <QVBoxLayout>

namespace quorvel::app {

SignInStepScreen::SignInStepScreen(QWidget *parent)
    : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_back = new SignInBackButton(this);
    m_back->hide();
}

void SignInStepScreen::setFrame(SignInFrame *frame) {
    m_frame = frame;
    layout()->addWidget(frame);
    m_back->raise();
}

void SignInStepScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    updateBackButton();
    // Once the navigation has finished (a replacement removes the pages
    // below only after showing this one): look again, and put the focus into
    // the step's field, where the user types next.
    QTimer::singleShot(0, this, [this]() {
        updateBackButton();
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    });
}

void SignInStepScreen::updateBackButton() {
    // Pages below this one change only while it is hidden or while it is
    // being shown, so looking then is enough.
    const toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    const bool canGoBack = navigator && navigator->indexOf(this) > 0;
    m_back->setVisible(canGoBack);
    if (canGoBack) {
        m_back->adjustSize();
        m_back->move(12, 12);
        m_back->raise();
    }
    if (m_frame)
        m_frame->setBackButtonShown(canGoBack);
}

} // namespace quorvel::app
