// The toolkit's controls on one page, and the same page with its overlays.

#include "toolkit/toolkit.h"
#include "tools/gallery/gallery_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace quorvel::toolkit;
using quorvel::gallery::GalleryContext;

namespace {

// Puts a medium title 8 px above `body`, with no outer margins.
QWidget *section(const QString &title, QWidget *body) {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(makeLabel(title, TextRole::TitleMedium));
    layout->addWidget(body);
    return box;
}

// One button of each variant in a wrapping row, plus a disabled one and one named focusedButton,
// which the keyboard-focus screen looks up to give it focus.
QWidget *buttonsRow() {
    auto *row = new QWidget;
    auto *layout = new FlowLayout(row, 12, 12);
    layout->addWidget(makeButton(ButtonVariant::Filled, QStringLiteral("Filled"), row, glyphs::login));
    layout->addWidget(makeButton(ButtonVariant::Outlined, QStringLiteral("Outlined"), row));
    layout->addWidget(makeButton(ButtonVariant::Text, QStringLiteral("Text"), row));
    layout->addWidget(makeButton(ButtonVariant::Elevated, QStringLiteral("Elevated"), row));
    layout->addWidget(makeButton(ButtonVariant::Tonal, QStringLiteral("Tonal"), row));
    auto *disabled = makeButton(ButtonVariant::Filled, QStringLiteral("Disabled"), row);
    disabled->setEnabled(false);
    layout->addWidget(disabled);
    auto *focused = makeButton(ButtonVariant::Filled, QStringLiteral("Focused"), row);
    focused->setObjectName(QStringLiteral("focusedButton"));
    layout->addWidget(focused);
    layout->addWidget(new IconButton(glyphs::refresh, QStringLiteral("Refresh"), row));
    return row;
}

// Three cards with equal stretch, each with an icon-and-title head over a wrapping body text. Only
// the third one also gets a stylesheet-tinted strip after its body.
QWidget *cardsRow() {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(16);
    for (int i = 0; i < 3; ++i) {
        auto *card = new Card(row);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(16, 16, 16, 16);
        auto *head = new QHBoxLayout;
        // The index picks the glyph: 0 and 1 each have their own, and 2 falls to receiptLong.
        head->addWidget(new IconLabel(i == 0   ? glyphs::beachAccess
                                      : i == 1 ? glyphs::sick
                                               : glyphs::receiptLong,
                                      24, colors::primary()));
        head->addWidget(makeLabel(QStringLiteral("Card %1").arg(i + 1), TextRole::TitleLarge), 1);
        inner->addLayout(head);
        auto *body = makeLabel(QStringLiteral("Body text in the medium body style."), TextRole::BodyMedium);
        body->setWordWrap(true);
        inner->addWidget(body);
        if (i == 2) {
            auto *banner = new QLabel(QStringLiteral("Clipped header strip"));
            banner->setStyleSheet(QStringLiteral("background: rgba(226,0,116,60); padding: 6px;"));
            inner->addWidget(banner);
        }
        layout->addWidget(card, 1);
    }
    return row;
}

// Selectable chips, so selected and unselected looks appear side by side. Indices 1 and 4 start
// selected, 4 is also the Secondary variant, and 2 carries a glyph. A last chip is selected with
// the checkmark shown.
QWidget *chipsRow() {
    auto *row = new QWidget;
    auto *layout = new FlowLayout(row, 12, 12);
    const QStringList labels = {QStringLiteral("All"), QStringLiteral("Open"), QStringLiteral("Approved"),
                                QStringLiteral("Rejected"), QStringLiteral("Secondary")};
    for (int i = 0; i < labels.size(); ++i) {
        auto *chip = new Chip(labels[i], row);
        chip->setSelectable(true);
        chip->setSelected(i == 1 || i == 4);
        if (i == 4)
            chip->setVariant(Chip::Variant::Secondary);
        if (i == 2)
            chip->setGlyph(glyphs::checkCircle);
        layout->addWidget(chip);
    }
    auto *check = new Chip(QStringLiteral("With checkmark"), row);
    check->setSelectable(true);
    check->setShowCheckmark(true);
    check->setSelected(true);
    layout->addWidget(check);
    return row;
}

QWidget *inputsBlock() {
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // Plain line edits, one per state: placeholder only, typed text, an error flagged by the
    // dynamic property qvError, and disabled.
    auto *plain = new QLineEdit;
    plain->setPlaceholderText(QStringLiteral("name@example.com"));
    auto *filled = new QLineEdit(QStringLiteral("Typed text"));
    // focusSamples finds this field by its object name once the page is shown.
    filled->setObjectName(QStringLiteral("focusedInput"));
    auto *error = new QLineEdit(QStringLiteral("Wrong value"));
    error->setProperty("qvError", true);
    auto *disabled = new QLineEdit(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("First option"), QStringLiteral("Second option")});
    auto *check = new QCheckBox(QStringLiteral("A check box"));
    check->setChecked(true);
    grid->addWidget(plain, 0, 0);
    grid->addWidget(filled, 0, 1);
    grid->addWidget(error, 1, 0);
    grid->addWidget(disabled, 1, 1);
    grid->addWidget(combo, 2, 0);
    grid->addWidget(check, 2, 1);
    return box;
}

QWidget *textStyles() {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // One label for each listed role, showing the role's own name in that role's style.
    for (TextRole role :
         {TextRole::HeadlineLarge, TextRole::HeadlineSmall, TextRole::TitleLarge, TextRole::BodyLarge,
          TextRole::BodyMedium, TextRole::BodySmall, TextRole::LabelSmall})
        layout->addWidget(makeLabel(textRoleName(role), role));
    return box;
}

// A default spinner, one with value 0.66, and a bar at 2 of 3 that takes the rest of the row
// through its stretch of 1.
QWidget *progressRow() {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(new Spinner(row));
    auto *half = new Spinner(row);
    half->setValue(0.66);
    layout->addWidget(half);
    auto *bar = new QProgressBar(row);
    bar->setProperty("qvLinear", true);
    bar->setTextVisible(false);
    bar->setRange(0, 3);
    bar->setValue(2);
    layout->addWidget(bar, 1);
    return row;
}

// A 4 by 3 model parented to the table, so it is deleted along with the table.
QWidget *tableBlock() {
    auto *table = new QTableView;
    auto *model = new QStandardItemModel(4, 3, table);
    model->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Period"), QStringLiteral("Status")});
    const QStringList names = {QStringLiteral("Anna Example"), QStringLiteral("Ben Sample"),
                               QStringLiteral("Cleo Fixture"), QStringLiteral("Dan Mock")};
    for (int r = 0; r < 4; ++r) {
        model->setItem(r, 0, new QStandardItem(names[r]));
        // Both %1 take the row number plus one: row 0 reads 01.03. – 11.03., and row 3 reads
        // 04.03. – 14.03.
        model->setItem(r, 1, new QStandardItem(QStringLiteral("0%1.03. – 1%1.03.").arg(r + 1)));
        model->setItem(r, 2,
                       new QStandardItem(r % 2 ? QStringLiteral("PENDING") : QStringLiteral("APPROVED")));
    }
    table->setModel(model);
    styleDataTable(table);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 220);
    table->setColumnWidth(1, 200);
    // The second row is selected so the picture shows the selection colour.
    table->selectRow(1);
    // 38 + 4 * 52 + 4 = 250 px, which reads as a 38 px header and four 52 px rows with 4 px to
    // spare.
    table->setFixedHeight(38 + 4 * 52 + 4);
    return table;
}

// Four destinations. Only the first passes a second glyph; the others pass 0 there.
QList<NavigationDestination> destinations() {
    return {{QStringLiteral("Dashboard"), glyphs::spaceDashboard, glyphs::dashboard},
            {QStringLiteral("Calendar"), glyphs::calendarMonth, 0},
            {QStringLiteral("Accounts"), glyphs::manageAccounts, 0},
            {QStringLiteral("Settings"), glyphs::settings, 0}};
}

// Builds the whole sample in a resizable scroll area under an app bar with two actions and a
// leading menu icon. The shot's width chooses the navigation. At 900 px or more, an extended rail
// with Calendar selected sits left of the content. Below that, a bottom bar holds the first two
// destinations with the first selected.
Scaffold *samplePage(const GalleryContext &context) {
    auto *page = new Scaffold;
    auto *bar = new AppBar(QStringLiteral("Toolkit sample"));
    bar->addIconAction(glyphs::refresh, QStringLiteral("Refresh"));
    bar->addIconAction(glyphs::moreVert, QStringLiteral("More"));
    bar->setLeadingIcon(glyphs::menu, QStringLiteral("Menu"));
    page->setAppBar(bar);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(20);
    column->addWidget(section(QStringLiteral("Buttons"), buttonsRow()));
    column->addWidget(section(QStringLiteral("Cards"), cardsRow()));
    column->addWidget(section(QStringLiteral("Chips"), chipsRow()));
    column->addWidget(section(QStringLiteral("Inputs"), inputsBlock()));
    column->addWidget(section(QStringLiteral("Progress"), progressRow()));
    column->addWidget(section(QStringLiteral("Text styles"), textStyles()));
    column->addWidget(section(QStringLiteral("Data table"), tableBlock()));
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    // With the gallery's widths, 1280 gets the rail and 800 gets the bottom bar.
    const bool wide = context.size().width() >= 900;
    if (wide) {
        auto *body = new QWidget;
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        auto *rail = new NavigationRail;
        rail->setDestinations(destinations());
        rail->setExtended(true);
        rail->setSelectedIndex(1);
        row->addWidget(rail);
        row->addWidget(scroll, 1);
        page->setBody(body);
    } else {
        page->setBody(scroll);
        auto *nav = new NavigationBar;
        // mid(0, 2) keeps only Dashboard and Calendar.
        nav->setDestinations(destinations().mid(0, 2));
        nav->setSelectedIndex(0);
        page->setBottomBar(nav);
    }
    return page;
}

// Gives the typed-text input focus with the mouse reason, so it shows as focused. A page without
// that input is left as it is.
void focusSamples(QWidget *page) {
    if (auto *input = page->findChild<QWidget *>(QStringLiteral("focusedInput")))
        input->setFocus(Qt::MouseFocusReason);
}

} // namespace

// The sample page is shown first, and only then is its input focused.
QUORVEL_GALLERY_SCREEN(toolkit_sample, [](const GalleryContext &context) {
    auto *page = samplePage(context);
    context.show(page);
    focusSamples(page);
});

// The same page, with focus given to the Focused button for the reason keyboard navigation gives.
// A page without that button keeps no focus change.
QUORVEL_GALLERY_SCREEN(toolkit_keyboard_focus, [](const GalleryContext &context) {
    auto *page = samplePage(context);
    context.show(page);
    if (auto *button = page->findChild<QWidget *>(QStringLiteral("focusedButton")))
        button->setFocus(Qt::TabFocusReason);
});

// The sample page with a snack bar that has an Undo action.
QUORVEL_GALLERY_SCREEN(toolkit_snack_bar, [](const GalleryContext &context) {
    context.show(samplePage(context));
    SnackBarOptions options;
    options.actionLabel = QStringLiteral("Undo");
    context.navigator()->showSnackBar(QStringLiteral("A message in the snack bar."), options);
});

// A floating snack bar 240 px wide, with the given green background and white text in place of the
// defaults.
QUORVEL_GALLERY_SCREEN(toolkit_snack_bar_floating, [](const GalleryContext &context) {
    context.show(samplePage(context));
    SnackBarOptions options;
    options.floating = true;
    options.width = 240;
    options.background = QColor(0x4C, 0xAF, 0x50);
    options.foreground = Qt::white;
    context.navigator()->showSnackBar(QStringLiteral("Copied"), options);
});

// A bottom sheet with a drag handle, holding a title and one text button per destination with that
// destination's first glyph. The buttons are parented to the sheet.
QUORVEL_GALLERY_SCREEN(toolkit_sheet, [](const GalleryContext &context) {
    context.show(samplePage(context));
    auto *sheet = new QWidget;
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(24, 0, 24, 24);
    layout->addWidget(makeLabel(QStringLiteral("Bottom sheet"), TextRole::TitleLarge));
    for (const auto &d : destinations()) {
        auto *row = makeButton(ButtonVariant::Text, d.label, sheet, d.icon);
        layout->addWidget(row);
    }
    BottomSheetOptions options;
    options.showDragHandle = true;
    context.navigator()->overlays()->openBottomSheet(sheet, options);
});

QUORVEL_GALLERY_SCREEN(toolkit_dialog, [](const GalleryContext &context) {
    context.show(samplePage(context));
    auto *dialog = new AlertDialog;
    dialog->setTitle(QStringLiteral("Dialog title"));
    dialog->setMessage(
        QStringLiteral("The dialog's message in the body style. It wraps when it is long enough to "
                       "need a second line."));
    dialog->addAction(QStringLiteral("Cancel"), false);
    dialog->addAction(QStringLiteral("Save"), true, true);
    // The dialog opens with default-constructed options over the sample page.
    context.navigator()->overlays()->openDialog(dialog, {});
});

// A card holding the table with no side or top margins, above the text styles. Here the body is
// set directly, with no scroll area.
QUORVEL_GALLERY_SCREEN(toolkit_table_and_text, [](const GalleryContext &context) {
    auto *page = new Scaffold;
    page->setAppBar(new AppBar(QStringLiteral("Table and text styles")));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(20);
    auto *card = new Card;
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(0, 0, 0, 8);
    inner->addWidget(tableBlock());
    column->addWidget(card);
    column->addWidget(textStyles());
    column->addStretch(1);
    page->setBody(body);
    context.show(page);
});
