#pragma once

#include "platform/router/RouteTypes.h"

#include <QWidget>

namespace vuv {

class VuvLabel;

// A page that is not built yet: its title and what its route handed it.
class PlaceholderPage : public QWidget, public RoutePage
{
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &title, const QString &detail = {}, QWidget *parent = nullptr);

    QString title() const;
    QString detail() const;

    void setRouteArgs(const RouteMatch &match) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VuvLabel *m_title;
    VuvLabel *m_detail;
};

} // namespace vuv
