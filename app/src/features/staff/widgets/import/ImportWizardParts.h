#pragma once

// What the import wizard's steps share: their icons, label and row makers, the
// failure text, and the sideways scroller the mapping and preview tables sit in.

#include "theme/Theme.h"

#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QString>

#include <exception>
#include <optional>

class QHBoxLayout;

namespace vuv {
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

namespace importIcon {
inline constexpr char32_t forward = 0xE5C8;
inline constexpr char32_t importRows = 0xF091;
inline constexpr char32_t check = 0xE668;
inline constexpr char32_t uploadFile = 0xE9FC;
inline constexpr char32_t document = 0xE873;
inline constexpr char32_t expand = 0xE5CF;
inline constexpr char32_t download = 0xF090;
} // namespace importIcon

// The failure's own text where it has one (a file that cannot be read), else
// the staff console's sentence for it.
QString importWizardFailureText(std::exception_ptr error);

VuvLabel *importWizardLabel(const QString &text, const TextStyle &style, QColor ColorRoles::*role = nullptr);

// A step's title, centred by its layout with Qt::AlignHCenter; where one line
// is not enough (a phone at a larger text) it wraps, its lines centred.
VuvLabel *importWizardTitle(const QString &text, const TextStyle &style);

QHBoxLayout *importWizardRow(int spacing = 8);

// "1,000,000": a count or a line number as the import shows it, its
// thousands marked (a device's year runs to a million lines).
QString grouped(qint64 n);
// "1 row", "1,000,000 rows", "2 punches": plural() with the thousands marked.
QString counted(qint64 n, const QString &word, const std::optional<QString> &pluralForm = std::nullopt);

// Lays its content out at least 700 wide, scrolling sideways when narrower.
class ImportSideways : public QScrollArea
{
public:
    // `minWidth`: the width below which the content scrolls sideways.
    explicit ImportSideways(QWidget *content, int minWidth = 700);

protected:
    // The rows settle their heights once polished; the view follows them.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    int m_minWidth;
};

} // namespace vuv::staff
