#pragma once

#include "state/SessionController.h"

#include <QWidget>

namespace vuv {

class ScaleFadeEffect;
class SpringAnimation;
class VuvLabel;

// What a successful probe found: the company, the server's version and how
// long it took to answer. Springs in from 85% on its first showing.
class ConnectedCard : public QWidget
{
    Q_OBJECT
public:
    explicit ConnectedCard(const ServerProbe &probe, QWidget *parent = nullptr);

    // "<company> · <city>", either alone, or empty when both are.
    static QString placeLine(const ServerHealth &health);
    // "Server <version> · <n> ms", or just "<n> ms" without a version.
    static QString serverLine(const ServerProbe &probe);

    QStringList lines() const;
    double entranceScale() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<VuvLabel *> m_lines;
    SpringAnimation *m_entrance;
    ScaleFadeEffect *m_effect;
    bool m_entered = false;
};

} // namespace vuv
