#pragma once

#include <QWidget>

namespace quorvel::app {

class SignInBackButton;
class SignInFrame;

// The page of the e-mail and the code step: the sign-in frame and, only while
// a page lies below this one on its navigator, the back button at the
// top-left corner, 12 from the edges.
class SignInStepScreen : public QWidget {
    Q_OBJECT
public:
    SignInFrame *frame() const { return m_frame; }
    SignInBackButton *backButton() const { return m_back; }

protected:
    explicit SignInStepScreen(QWidget *parent = nullptr);
    // Takes over the frame; it fills the page.
    void setFrame(SignInFrame *frame);

    void showEvent(QShowEvent *event) override;

private:
    void updateBackButton();

    SignInFrame *m_frame = nullptr;
    SignInBackButton *m_back = nullptr;
};

} // namespace quorvel::app
