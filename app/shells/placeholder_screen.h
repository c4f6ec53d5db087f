#pragma once

#include "app/ui/admin_page_frame.h"

#include <QString>
#include <QWidget>

namespace quorvel::app {

// Stands for a screen that has not been built yet: its navigation label and
// icon, nothing else, so nothing pretends to work.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString &label, char32_t glyph, QWidget *parent = nullptr);

    QString label() const { return m_label; }

private:
    QString m_label;
};

// A placeholder in the frame of an administration page (app bar with the
// menu button below 900 pixels of window width).
class AdminPlaceholderPage : public AdminPageFrame {
    Q_OBJECT
public:
    AdminPlaceholderPage(const QString &label, char32_t glyph, QWidget *parent = nullptr);
};

} // namespace quorvel::app
