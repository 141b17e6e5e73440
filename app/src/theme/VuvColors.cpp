#include "theme/VuvColors.h"

#include "theme/Paint.h"

namespace vuv {

const VuvColors &VuvColors::light()
{
    static const VuvColors instance(VuvTokens::light());
    return instance;
}

const VuvColors &VuvColors::dark()
{
    static const VuvColors instance(VuvTokens::dark());
    return instance;
}

const StateColors &VuvColors::status(TaskStatus s) const
{
    const auto position = std::min<std::size_t>(static_cast<std::size_t>(s), kStatusKeys.size() - 1);
    return tokens.statusByKey(QStringView(kStatusKeys[position]));
}

StateColors VuvColors::statusOnTint(TaskStatus s) const
{
    StateColors colors = status(s);
    // A quarter of the way: the fill stands apart from the tint (1.4:1 and
    // more) and its text still reads on it (5:1 and more).
    if (s == TaskStatus::inProgress)
        colors.fill = mix(colors.fill, colors.strong, 0.25);
    return colors;
}

const StateColors &VuvColors::attendance(AttendanceCode c) const
{
    return tokens.attendanceByCode(code(c));
}

const VuvColors &VuvColors::lerp(const VuvColors &a, const VuvColors *b, qreal t)
{
    return (t < 0.5 || !b) ? a : *b;
}

} // namespace vuv
