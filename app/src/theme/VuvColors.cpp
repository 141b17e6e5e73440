#include "theme/VuvColors.h"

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

const StateColors &VuvColors::attendance(AttendanceCode c) const
{
    return tokens.attendanceByCode(code(c));
}

const VuvColors &VuvColors::lerp(const VuvColors &a, const VuvColors *b, qreal t)
{
    return (t < 0.5 || !b) ? a : *b;
}

} // namespace vuv
