#pragma once

#include "models/Employee.h"
#include "settings/AppSettings.h"
#include "ui/QrCode.h"

#include <QWidget>

#include <optional>

namespace vuv {
class VuvAvatar;
} // namespace vuv

namespace vuv::staff {

// One face of the printed ID card as staff preview it: a card of 240 × 372
// with its shadow (the widget leaves room around the card for it), in the
// card's own colours whatever the theme, since it shows what will be printed.
class IdCardFace : public QWidget
{
    Q_OBJECT
public:
    // The card within the widget.
    QRectF cardRect() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Places the face's child widgets on the card.
    virtual void placeParts() {}
    IdCardFace(const QColor &fill, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;
    // Paints the content in card coordinates, clipped to the card's shape.
    virtual void paintCard(QPainter &p) = 0;

private:
    QColor m_fill;
};

class IdCardFront final : public IdCardFace
{
    Q_OBJECT
public:
    IdCardFront(const Employee &employee, const CompanySettings &company, bool showBloodGroup,
                QWidget *parent = nullptr);
    void setCard(const Employee &employee, const CompanySettings &company, bool showBloodGroup);

protected:
    void paintCard(QPainter &p) override;
    void placeParts() override;

private:
    Employee m_employee;
    CompanySettings m_company;
    bool m_showBloodGroup = true;
    VuvAvatar *m_avatar;
};

class IdCardBack final : public IdCardFace
{
    Q_OBJECT
public:
    IdCardBack(const Employee &employee, const CompanySettings &company, QWidget *parent = nullptr);
    void setCard(const Employee &employee, const CompanySettings &company);

protected:
    void paintCard(QPainter &p) override;

private:
    Employee m_employee;
    CompanySettings m_company;
    // The code of the payload last drawn: the valid-till date is read at each
    // paint, and the code made again only when the text changed.
    QString m_payload;
    std::optional<QrCode> m_qr; // none after a text the encoder refused
};

} // namespace vuv::staff
