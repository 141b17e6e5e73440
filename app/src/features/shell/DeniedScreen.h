#pragma once

#include "platform/router/RouteTypes.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {

class VuvLabel;

// Where an employee lands after opening a staff link: says the page is for HR
// and offers their own pages instead.
class DeniedScreen : public QWidget, public RoutePage
{
    Q_OBJECT
public:
    using Navigate = std::function<void(const QString &location)>;

    DeniedScreen(std::optional<QString> section, Navigate go, QWidget *parent = nullptr);

    static QString explanation(const std::optional<QString> &section);
    QString shownExplanation() const;

    void setRouteArgs(const RouteMatch &match) override;

private:
    VuvLabel *m_body;
};

} // namespace vuv
