#pragma once

#include "enums/Wire.h"

#include <QString>

#include <array>

namespace vuv {

enum class TaskStatus : quint8 { completed, inProgress, delayed };

inline constexpr std::array<TaskStatus, 3> allTaskStatuses{TaskStatus::completed, TaskStatus::inProgress,
                                                           TaskStatus::delayed};

QString wire(TaskStatus status);
// Diagnostics only ("TaskStatus.inProgress").
QString enumName(TaskStatus status);

// Throws FormatError "Unknown task status: <text>".
template<>
TaskStatus fromWire<TaskStatus>(const QString &text);

} // namespace vuv
