#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace quorvel::toolkit {

// Lies around `root`: a press on a place inside it that does not handle taps
// itself takes the keyboard focus away from the focused control, so a text
// field loses its focus when the user taps beside it. Controls that take
// focus on click or are buttons handle their taps as usual; a widget can
// claim taps with the dynamic property qvHandlesTaps = true.
class FocusTapHandler : public QObject {
    Q_OBJECT
public:
    explicit FocusTapHandler(QWidget *root);

    // Whether a press on `target` (inside `root`) is handled by the target or one of its ancestors.
    static bool handlesTaps(const QWidget *target, const QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_root;
};

} // namespace quorvel::toolkit
