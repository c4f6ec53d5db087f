#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;

namespace quorvel::app {

class ApiService;

// Whether `text`, trimmed, may become the base URL: it parses as a URL, its
// scheme is http or https in any letter case and its host is not empty.
bool isAcceptableServerUrl(const QString &text);

// The bottom sheet "API Base URL ändern": the field starts with the current
// base URL; "Standard" puts the built-in default into it; "Anwenden" stores
// an acceptable URL and signs out (applyServerUrl), else it shows "Bitte
// eine gültige URL eingeben" and stays open.
class ServerUrlSheet : public QWidget {
    Q_OBJECT
public:
    // `context`: the screen that opened the switch; the sign-out after
    // applying happens only while it still exists.
    ServerUrlSheet(ApiService &api, QWidget *context, QWidget *parent = nullptr);

    // Opens the sheet on the navigator of `context`; completes when it is closed.
    static QCoro::Task<> open(ApiService &api, QWidget *context);

    QCoro::Task<> applyServerUrl();
    void restoreDefault();

private:
    void render();

    ApiService &m_api;
    QPointer<QWidget> m_context;
    std::optional<QString> m_error;
    bool m_applying = false;
    QLineEdit *m_field = nullptr;
    QLabel *m_errorLabel = nullptr;
};

} // namespace quorvel::app
