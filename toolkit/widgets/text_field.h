#pragma once

#include <QIcon>
#include <QLineEdit>

namespace quorvel::toolkit {

// A line edit with a decorative leading icon. The icon is painted into the
// field's left text margin, not added as an action: QLineEdit shows an
// action as a tool button, which screen readers announce as an unnamed
// button although it does nothing.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);
    explicit TextField(const QIcon &leadingIcon, QWidget *parent = nullptr);

    void setLeadingIcon(const QIcon &icon);
    QIcon leadingIcon() const { return m_leadingIcon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int iconSize() const;
    void updateMargins();

    QIcon m_leadingIcon;
    int m_reserved = 0; // the left text margin the icon takes
};

} // namespace quorvel::toolkit
