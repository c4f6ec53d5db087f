#pragma once

#include "toolkit/widgets/alert_dialog.h"

#include <qcoro/qcorotask.h>

class QLineEdit;

namespace quorvel::app {

// "PIN erforderlich": asks for the access code of the base-URL switch. "OK"
// closes with true exactly when the entry, trimmed, equals the code of the
// build settings; "Abbrechen", Escape, the barrier and a wrong code close
// with false, without a message. The entry is hidden and never logged.
class ServerUrlPinDialog : public toolkit::AlertDialog {
    Q_OBJECT
public:
    explicit ServerUrlPinDialog(QWidget *parent = nullptr);

    // Shows the dialog on the navigator of `context` and waits for its result.
    static QCoro::Task<bool> ask(QWidget *context);

    // Whether `entry`, trimmed of surrounding white space, is the access code.
    static bool isAccessCode(const QString &entry);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void submit();

    QLineEdit *m_field = nullptr;
};

} // namespace quorvel::app
