#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/core/model/account.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

namespace quorvel::app::admin {

// The rows of the account table: the filtered accounts, replaced as a whole
// (a model reset) on every redraw. Cells are derived when they are shown.
class AccountTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AccountTableModel(QObject *parent = nullptr);

    void setAccounts(QList<Account> accounts);
    const QList<Account> &accounts() const { return m_accounts; }
    const Account &accountAt(int row) const { return m_accounts.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row buttons of "Aktionen", in order.
    enum RowButton { DetailsButton = 0, EditButton = 1 };

private:
    QList<Account> m_accounts;
};

// The green of a verified account, in the table and the details.
inline constexpr QRgb kVerifiedGreen = 0xFF2E7D32;

} // namespace quorvel::app::admin
