#pragma once

#include "models/Account.h"
#include "widgets/Screen.h"

#include <QList>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace vuv {
class VuvPill;
}

namespace vuv::staff {

class MoreLink;

// The staff shell's last branch at "/hr/more": the signed-in account and the
// staff pages that the phone's bottom bar does not hold. It shows no error
// and reloads nothing when shown again.
class MoreScreen : public Screen
{
    Q_OBJECT
public:
    struct Entry
    {
        QString title;
        QString line;
        QString path;
        char32_t icon;
    };

    explicit MoreScreen(ProviderContainer *container = nullptr);

    // Payroll, Tools, Settings, and Users for an administrator.
    static QList<Entry> entriesFor(const std::optional<Account> &account);

    // The account card, while an account is known.
    QWidget *accountCard() const { return m_accountCard; }
    QList<MoreLink *> links() const { return m_links; }
    // Before the payroll link's chevron; shown only for a loaded draft month.
    VuvPill *draftTag() const { return m_draft; }

protected:
    void attached(ProviderContainer &container) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    std::optional<Account> m_account;
    bool m_draftMonth = false;
    QWidget *m_accountCard;
    QWidget *m_linksCard;
    QVBoxLayout *m_linksColumn;
    QList<MoreLink *> m_links;
    VuvPill *m_draft;
};

} // namespace vuv::staff
