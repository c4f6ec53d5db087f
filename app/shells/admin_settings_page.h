#pragma once

#include "app/ui/admin_page_frame.h"

namespace quorvel::app {

// The admin shell's settings entry: the settings screen in the frame of an
// administration page ("Einstellungen" with the menu button below 900
// pixels of window width, no app bar from 900).
class AdminSettingsPage : public AdminPageFrame {
    Q_OBJECT
public:
    explicit AdminSettingsPage(QWidget *parent = nullptr);
};

} // namespace quorvel::app
