#pragma once

#include "app/signin/sign_in_side_panel.h"

#include <QWidget>

namespace quorvel::app {

class ApiService;
class SignInFrame;
class SignInHeader;

// The side panel of the start page: "Willkommen zurück" and three rows.
class LoginWelcomePanel : public SignInSidePanel {
    Q_OBJECT
public:
    explicit LoginWelcomePanel(QWidget *parent = nullptr);
};

// The first page of the passwordless sign-in: it introduces the sign-in and
// leads to the e-mail step. No state of its own. Every build installs the
// auth interceptor first.
class LoginLandingScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginLandingScreen(ApiService &api, QWidget *parent = nullptr);

    // The logo shown above the product name; when it cannot be loaded a
    // large icon takes its place.
    static QString logoPath();
    static void setLogoPath(const QString &path); // empty: the built-in asset

    SignInFrame *frame() const { return m_frame; }

private:
    void render();
    void openEmailStep();

    ApiService &m_api;
    SignInFrame *m_frame = nullptr;
};

} // namespace quorvel::app
