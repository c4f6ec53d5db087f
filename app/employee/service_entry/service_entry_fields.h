#pragma once

#include "toolkit/widgets/text_field.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <optional>

class QLabel;

namespace quorvel::toolkit {
class IconButton;
}

// The controls of the service entry form.
namespace quorvel::app {

// A line edit with a decorative leading glyph and one icon button in the
// primary colour inside its right end (paste, scan). The button follows the
// field in the Tab order.
class TrailingButtonField : public toolkit::TextField {
    Q_OBJECT
public:
    TrailingButtonField(char32_t leadingGlyph, char32_t buttonGlyph, const QString &buttonName,
                        QWidget *parent = nullptr);

    toolkit::IconButton *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    toolkit::IconButton *m_button = nullptr;
};

// A painted button that knows whether the pointer is over it.
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;
    bool isHovered() const { return m_hover; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hover = false;
};

// The catalogue choice: a decorated box with a leading glyph, the chosen name
// in bold (or the placeholder in the hint colour) and a drop-down arrow.
class CatalogField : public HoverButton {
    Q_OBJECT
public:
    CatalogField(char32_t glyph, const QString &placeholder, QWidget *parent = nullptr);

    void setSelectedName(const std::optional<QString> &name);
    std::optional<QString> selectedName() const { return m_name; }
    QString placeholder() const { return m_placeholder; }
    void setError(bool error);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyph;
    QString m_placeholder;
    std::optional<QString> m_name;
    bool m_error = false;
};

// One half of the Hardware/Service switch: filled with the primary colour
// while selected, transparent with grey glyph and label otherwise. A tap
// reports itself also when it is already selected.
class EntryTypeHalf : public QAbstractButton {
    Q_OBJECT
public:
    EntryTypeHalf(char32_t glyph, const QString &label, QWidget *parent = nullptr);

    // Screen readers hear the selected half as checked.
    void setSelected(bool selected) { setChecked(selected); }
    bool isSelected() const { return isChecked(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A tap never changes the state by itself: the form decides.
    void nextCheckState() override {}

private:
    char32_t m_glyph;
};

// The two halves in one rounded container.
class EntryTypeSwitch : public QWidget {
    Q_OBJECT
public:
    explicit EntryTypeSwitch(QWidget *parent = nullptr);

    void setIndex(int index);
    EntryTypeHalf *half(int index) const { return index == 0 ? m_hardware : m_service; }

Q_SIGNALS:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EntryTypeHalf *m_hardware = nullptr;
    EntryTypeHalf *m_service = nullptr;
};

// An on/off switch; a check box underneath, so keyboard and screen readers
// treat it as one.
class ToggleSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

// The message of a field's validator, below the field in the error colour.
QLabel *makeFieldErrorLabel(const QString &objectName, QWidget *parent);
// Shows `error` (hidden when none) and marks `field` for the style sheet.
void showFieldError(QLabel *label, QWidget *field, const std::optional<QString> &error);

} // namespace quorvel::app
