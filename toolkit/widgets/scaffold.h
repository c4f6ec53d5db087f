#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quorvel::toolkit {

class AppBar;

// The frame of a page: an optional app bar, the body, and an optional bottom
// bar. With a bottom bar, snack bars appear above it.
class Scaffold : public QWidget {
    Q_OBJECT
public:
    explicit Scaffold(QWidget *parent = nullptr);

    void setAppBar(AppBar *appBar); // null: none
    void setBody(QWidget *body);
    void setBottomBar(QWidget *bottomBar); // null: none

    AppBar *appBar() const { return m_appBar; }
    QWidget *body() const { return m_body; }
    QWidget *bottomBar() const { return m_bottomBar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replace(QWidget *&slot, QWidget *widget, int index);
    void updateBottomInset();

    QVBoxLayout *m_layout = nullptr;
    AppBar *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_bottomBar = nullptr;
};

} // namespace quorvel::toolkit
