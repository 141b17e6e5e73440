#pragma once

#include "widgets/Screen.h"

#include <optional>

namespace vuv {

class VuvLabel;

// Where an employee lands after opening a staff link: says the page is for HR
// and offers their own pages instead.
class DeniedScreen : public Screen
{
    Q_OBJECT
public:
    explicit DeniedScreen(std::optional<QString> section, ProviderContainer *container = nullptr,
                          QWidget *parent = nullptr);

    static QString explanation(const std::optional<QString> &section);
    QString shownExplanation() const;

    void setRouteArgs(const RouteMatch &match) override;

private:
    VuvLabel *m_body;
};

} // namespace vuv
