#pragma once

#include "data/api/AccountRecords.h"
#include "platform/providers/AsyncValue.h"
#include "widgets/Screen.h"

#include <QCoroTask>

class QVBoxLayout;

namespace vuv {
class VuvButton;
}

namespace vuv::employee {

class IdCard;
class PushedBar;

// "/id-card": the employee's ID card from the profile, turning over between
// its front and its back (the verification QR code), with "Save image" and
// "Share" for the side in view.
class IdCardScreen : public Screen
{
    Q_OBJECT
public:
    explicit IdCardScreen(ProviderContainer *container = nullptr);

    // The PNG of the card as it stands; empty when there is no card.
    QByteArray png() const;
    // "ID-<code>.png" or "ID-<code>-back.png", safe as a file name.
    QString imageFileName() const;
    // Saves (share off) or shares the card's image; nothing while one runs.
    QCoro::Task<void> exportImage(bool share);
    bool isExporting() const { return m_exporting; }

    enum class Shows { loading, error, card };
    Shows shows() const { return m_shows; }
    IdCard *card() const { return m_card; }
    QWidget *bodyWidget() const { return m_bodyWidget; }
    PushedBar *bar() const { return m_bar; }
    VuvButton *saveButton() const { return m_save; }
    VuvButton *shareButton() const { return m_share; }

protected:
    void attached(ProviderContainer &container) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void setBody(QWidget *widget, Shows shows);
    void setExporting(bool exporting);
    QWidget *buildCardPage(const MyProfile &profile);

    AsyncValue<MyProfile> m_value;
    Shows m_shows = Shows::loading;
    bool m_exporting = false;
    PushedBar *m_bar;
    QVBoxLayout *m_bodyHolder;
    QWidget *m_bodyWidget = nullptr;
    IdCard *m_card = nullptr;
    VuvButton *m_save = nullptr;
    VuvButton *m_share = nullptr;
};

} // namespace vuv::employee
