#pragma once

class QFrame;
class QTableView;
class QWidget;

namespace quorvel::toolkit {

// Gives a table view the theme's data-table look: row heights within the
// theme's range, the heading row's height, font and background, the row
// highlight on hover and selection, dividers, no grid and no row numbers.
// Follows theme switches.
void styleDataTable(QTableView *table);

// A thin horizontal line in the theme's divider colour.
QFrame *makeDivider(QWidget *parent = nullptr);

} // namespace quorvel::toolkit
