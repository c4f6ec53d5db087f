#pragma once

#include "app/employee/dashboard/dashboard_model.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace quorvel::toolkit {
class IconLabel;
class Spinner;
} // namespace quorvel::toolkit

namespace quorvel::app {

// The bar of the sending form: 6 px, rounded ends, track at 10 % of its colour.
class SyncProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit SyncProgressBar(QWidget *parent = nullptr);
    void setValue(double value);
    double value() const { return m_value; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0;
    QColor m_color;
};

// The banner of the offline queue in its three forms (sending, waiting,
// interrupted). Its colours move to the new form's over 400 ms.
class SyncQueueBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMorphMs = 400;

    // `onSend` starts a run (the "Senden" and "Wiederholen" buttons).
    explicit SyncQueueBanner(std::function<void()> onSend, QWidget *parent = nullptr);

    void render(const SyncBannerContent &content);
    SyncBannerForm form() const { return m_form; }
    QColor stateColor() const { return m_color; }
    void finishAnimation();

    static QColor colorOf(SyncBannerForm form);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColor(const QColor &color);

    SyncBannerForm m_form = SyncBannerForm::Waiting;
    bool m_rendered = false;
    QColor m_color;
    QVariantAnimation m_morph;
    QWidget *m_symbolBox = nullptr;
    QStackedLayout *m_symbols = nullptr;
    toolkit::Spinner *m_spinner = nullptr;
    toolkit::IconLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_line = nullptr;
    QPushButton *m_button = nullptr;
    SyncProgressBar *m_progress = nullptr;
};

} // namespace quorvel::app
