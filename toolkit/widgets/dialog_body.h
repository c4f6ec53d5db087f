#pragma once

#include <QMargins>
#include <QPointer>
#include <QScrollArea>

namespace quorvel::toolkit {

// The part of a dialog between its title and its actions: it scrolls when
// the window leaves the dialog less height than the content needs. It asks
// for the content's whole size, so a dialog that fits shows no scroll bar;
// in a shorter window only the body gives way, and the title, the fields and
// the actions keep their heights. `padding` lies inside the scrolled area and
// the bar stands in its trailing part, so the content keeps its width whether
// the bar shows or not. A control that takes the focus is scrolled into view.
class DialogBody : public QScrollArea {
    Q_OBJECT
public:
    explicit DialogBody(QWidget *content, QMargins padding = {}, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

    // The content's whole size; a content whose height follows its width is
    // measured at the body's width once it has one.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int heightAt(int width) const;
    void fitPadding();

    QPointer<QWidget> m_content;
    QWidget *m_inner = nullptr;
    QMargins m_padding;
};

} // namespace quorvel::toolkit
