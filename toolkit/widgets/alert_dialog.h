#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::toolkit {

class DialogBody;

// The content of a standard dialog: a title, a body and a row of actions at
// the end, spaced as the theme's dialog style says. Show it with
// Navigator::showDialog; its buttons close it through closeWith().
class AlertDialog : public QWidget {
    Q_OBJECT
public:
    explicit AlertDialog(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setTitleWidget(QWidget *widget);
    void setMessage(const QString &text); // a plain text body
    void setContent(QWidget *content);    // any body; replaces the message
    void addAction(QPushButton *button);  // appended at the end of the row
    QPushButton *addAction(const QString &text, const QVariant &result, bool filled = false);

    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *content() const { return m_content; }
    // The scrolling part around the content.
    DialogBody *body() const { return m_body; }

    // Closes the overlay this dialog is shown in with `result`.
    bool closeWith(const QVariant &result);

private:
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_titleHost = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_content = nullptr;
    DialogBody *m_body = nullptr;
    QWidget *m_actionsHost = nullptr;
    QHBoxLayout *m_actions = nullptr;
};

} // namespace quorvel::toolkit
