#include "app/admin/common/admin_form_dialog.h"

#include "app/ui/themed_text.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app::admin {

FormDialogFrame layOutFormDialog(QWidget *dialog, const QString &title, QWidget *form, bool narrow,
                                 int formWidth, QPushButton *cancel, QPushButton *save, const QString &name) {
    FormDialogFrame frame;
    auto *outer = new QVBoxLayout(dialog);
    outer->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    frame.title = narrow ? makeStyledLabel(title, 22, QFont::Bold, toolkit::colors::onSurface(), dialog)
                         : makeStyledLabel(title, 24, QFont::Normal, toolkit::colors::onSurface(), dialog);
    frame.title->setObjectName(name + u"Title");
    titleRow->addWidget(frame.title, 1);
    auto *buttons = new QHBoxLayout;
    if (narrow) {
        outer->setContentsMargins(16, 16, 16, 8);
        frame.close = new toolkit::IconButton(toolkit::glyphs::close, QStringLiteral("Schließen"), dialog);
        frame.close->setObjectName(name + u"Close");
        titleRow->addWidget(frame.close);
        outer->addLayout(titleRow);
        outer->addSpacing(8);
        auto *scroll = new QScrollArea(dialog);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(form);
        outer->addWidget(scroll, 1);
        outer->addSpacing(12);
        buttons->setSpacing(12);
        toolkit::setButtonVariant(cancel, toolkit::ButtonVariant::Outlined);
        buttons->addWidget(cancel, 1);
        buttons->addWidget(save, 1);
    } else {
        outer->setContentsMargins(24, 24, 24, 24);
        outer->addLayout(titleRow);
        outer->addSpacing(16);
        form->setFixedWidth(formWidth);
        outer->addWidget(form);
        outer->addSpacing(24);
        buttons->setSpacing(8);
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(save);
    }
    outer->addLayout(buttons);
    return frame;
}

} // namespace quorvel::app::admin
