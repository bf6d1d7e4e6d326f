#pragma once
#include "frame/main_list_lines.h"

#include <QString>
#include <QStringList>
#include <optional>

// Finding and marking CV lines of the main list.
namespace velmor {

// The CV that a double-click on line `index` selects: the number of a CV line, or CV 98 - s for
// the speed-step line of step s among the first 40 lines (its first nine characters equal
// speed_label). nullopt for any other line.
std::optional<int> cv_of_line(const QStringList& lines, int index, const QString& speed_label);

// The line with the pending mark: any former mark cut off, blanks up to the column that puts the
// closing bracket at character 21 for a one-digit value, then " [bracket]" unless the field
// equals the current value.
QString marked_line(QString line, const QString& field, const QString& current, const QString& bracket);

} // namespace velmor
