#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

namespace quorvel::app {

// The width of each of the six boxes for the width available to their row:
// (W - 50) / 6, clamped to 42 ... 64.
int codeDigitBoxWidth(int availableWidth);

// The first run of exactly six digits in `text` with no digit directly
// before or after it.
std::optional<QString> findCodeInText(const QString &text);

// One box of the six-digit code. It accepts digits only, but its input is
// not capped at one character: a pasted or autofilled code arrives whole.
// Each edit by the user reports what the box now holds.
class CodeDigitBox : public QLineEdit {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onFilled;               // the box now holds one character
        std::function<void()> onEmpty;                // the box became empty
        std::function<void(const QString &)> onPaste; // several characters, trimmed
        std::function<void()> onComplete;             // check whether all boxes are filled
    };

    CodeDigitBox(int index, Callbacks callbacks, QWidget *parent = nullptr);

    // Replaces the box's whole value (no selection, no report).
    void setDigit(const QString &digit);
    void setBoxWidth(int width);
    int index() const { return m_index; }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void onEdited(const QString &text);
    void applyTheme();

    int m_index;
    Callbacks m_callbacks;
    QString m_previous;
};

} // namespace quorvel::app
