#pragma once

#include "app/core/model/account.h"

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace quorvel::app::admin {

// The side panel of one account: initials, name, e-mail and verification in
// its header; the account's details, its roles and the actions "Account
// bearbeiten" and (when offered) "Status ändern" in its scrolling body. It
// holds no state; it closes its overlay with the chosen action.
class AccountDetailsPanel : public QWidget {
    Q_OBJECT
public:
    // The results its overlay closes with.
    static inline const QString kEditChoice = QStringLiteral("edit");
    static inline const QString kStatusChoice = QStringLiteral("status");

    AccountDetailsPanel(const Account &account, const QStringList &scopeLabels, bool statusOffered,
                        QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QPushButton *editButton() const { return m_edit; }
    QPushButton *statusButton() const { return m_status; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void closeWith(const QVariant &choice);

    QPushButton *m_edit = nullptr;
    QPushButton *m_status = nullptr;
};

// The pill that says whether an account's e-mail is verified.
class VerifiedBadge : public QWidget {
    Q_OBJECT
public:
    explicit VerifiedBadge(bool verified, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_verified;
};

} // namespace quorvel::app::admin
