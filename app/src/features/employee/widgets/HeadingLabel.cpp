/*
 * Gives the label a heading role in the accessibility tree, through an interface that a factory
 * creates when Qt asks for one.
 */
#include "features/employee/widgets/HeadingLabel.h"

#include <QAccessibleWidget>

namespace vuv::employee {

namespace {

class HeadingAccessible final : public QAccessibleWidget
{
public:
    explicit HeadingAccessible(HeadingLabel *label) : QAccessibleWidget(label, QAccessible::Heading) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<HeadingLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *headingFactory(const QString &className, QObject *object)
{
    // Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String(HeadingLabel::staticMetaObject.className()))
        return new HeadingAccessible(static_cast<HeadingLabel *>(object));
    return nullptr;
}

} // namespace

HeadingLabel::HeadingLabel(const QString &text, const TextStyle &style, QWidget *parent) : VuvLabel(text, style, parent)
{
    // The static's initialiser runs once, with the first label built, so later labels find the
    // factory in place.
    static const bool installed = [] {
        QAccessible::installFactory(&headingFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vuv::employee
