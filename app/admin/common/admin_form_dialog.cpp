/*
 * Lays out an administration form dialog in `dialog` and returns the title label, plus the close
 * icon on the narrow layout only, for the caller to connect.
 */
#include "app/admin/common/admin_form_dialog.h"

#include "app/ui/themed_text.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/dialog_body.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app::admin {

FormDialogFrame layOutFormDialog(QWidget *dialog, const QString &title, QWidget *form, bool narrow,
                                 int formWidth, QPushButton *cancel, QPushButton *save, const QString &name) {
    FormDialogFrame frame;
    // The sides' inset lies on the rows and inside the form's scroll area, whose bar stands in it.
    const int side = narrow ? 16 : 24;
    auto *outer = new QVBoxLayout(dialog);
    outer->setSpacing(0);
    // Only top and bottom insets sit here (narrow 16 and 8, wide 24 and 24); the side inset is set
    // on each row and on the scrolling body.
    outer->setContentsMargins(0, narrow ? 16 : 24, 0, narrow ? 8 : 24);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(side, 0, side, 0);
    // Narrow titles are 22 px bold, wide ones 24 px normal weight.
    frame.title = narrow ? makeStyledLabel(title, 22, QFont::Bold, toolkit::colors::onSurface(), dialog)
                         : makeStyledLabel(title, 24, QFont::Normal, toolkit::colors::onSurface(), dialog);
    frame.title->setObjectName(name + u"Title");
    titleRow->addWidget(frame.title, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(side, 0, side, 0);
    if (narrow) {
        frame.close = new toolkit::IconButton(toolkit::glyphs::close, QStringLiteral("Schließen"), dialog);
        frame.close->setObjectName(name + u"Close");
        titleRow->addWidget(frame.close);
        buttons->setSpacing(12);
        // Only the narrow layout restyles cancel; the wide one keeps the caller's variant.
        toolkit::setButtonVariant(cancel, toolkit::ButtonVariant::Outlined);
        // Equal stretch factors make the two buttons equally wide.
        buttons->addWidget(cancel, 1);
        buttons->addWidget(save, 1);
    } else {
        // Only the wide layout fixes the form's width; a narrow form takes the body's width.
        form->setFixedWidth(formWidth);
        buttons->setSpacing(8);
        // The stretch pushes cancel and save to the end of the row.
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(save);
    }
    outer->addLayout(titleRow);
    outer->addSpacing(narrow ? 8 : 16);
    // The form scrolls when the window is too short for the dialog; the title and the buttons stay.
    outer->addWidget(new toolkit::DialogBody(form, QMargins(side, 0, side, 0), dialog), 1);
    outer->addSpacing(narrow ? 12 : 24);
    outer->addLayout(buttons);
    return frame;
}

} // namespace quorvel::app::admin
