#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace quorvel::toolkit {
class IconButton;
}

namespace quorvel::app::admin {

// Below this window width the administration's form dialogs take their narrow layout.
inline constexpr int kNarrowDialogWindow = 600;

struct FormDialogFrame {
    QLabel *title = nullptr;
    toolkit::IconButton *close = nullptr; // the narrow layout's close icon, else null
};

// Lays out a form dialog of the administration in `dialog`: its title, the
// form and the actions "cancel" and "save". Narrow: inset 16 px (8 at the
// bottom), a row of the bold title and a close icon, 8 px, the form, 12 px,
// the two buttons side by side, equally wide, 12 px apart (cancel outlined).
// Wide: inset 24 px, the title, 16 px, the form `formWidth` wide, 24 px, the
// buttons at the end. In both the form scrolls when the window is too short. The parts are named
// after `name` ("<name>Title", "<name>Close"); the caller connects them.
FormDialogFrame layOutFormDialog(QWidget *dialog, const QString &title, QWidget *form, bool narrow,
                                 int formWidth, QPushButton *cancel, QPushButton *save, const QString &name);

} // namespace quorvel::app::admin
