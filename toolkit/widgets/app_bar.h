#pragma once

#include "toolkit/widgets/buttons.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quorvel::toolkit {

class Navigator;

// The bar at the top of a page: a leading control (by default a back button
// when the page lies above another page of its navigator), a title (text or
// any widget; centred when the theme says so) and trailing actions.
class AppBar : public QWidget {
    Q_OBJECT
public:
    explicit AppBar(QWidget *parent = nullptr);
    explicit AppBar(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setTitleWidget(QWidget *widget); // the bar takes it over
    QWidget *titleWidget() const { return m_title; }
    QString title() const;

    void setLeading(QWidget *widget); // replaces the automatic back button; null: none
    IconButton *setLeadingIcon(char32_t glyph, const QString &accessibleName);
    QWidget *leading() const { return m_leading; }
    void setAutomaticallyImplyLeading(bool imply);

    void addActionWidget(QWidget *widget);
    IconButton *addIconAction(char32_t glyph, const QString &accessibleName);
    QList<QWidget *> actionWidgets() const { return m_actions; }

    // Null until the bar lies on a page above another page.
    IconButton *backButton() const { return m_back; }
    bool isBackButtonShown() const;

    void setCenterTitle(bool center);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateBackButton();
    void relayout();
    void applyTheme();

    QWidget *m_title = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_leading = nullptr;
    bool m_customLeading = false;
    IconButton *m_back = nullptr;
    QList<QWidget *> m_actions;
    bool m_implyLeading = true;
    int m_centerTitle = -1; // -1: the theme decides
    QPointer<Navigator> m_navigator;
};

} // namespace quorvel::toolkit
