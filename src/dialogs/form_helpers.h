#pragma once
#include <QAbstractButton>
#include <QButtonGroup>
#include <QRegularExpression>
#include <QStringList>

namespace velmor {

// Selects the group's button with id index, or none for an id without a button; no click runs.
inline void select_option(QButtonGroup* group, int index) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == index);
    group->setExclusive(true);
}

// The words of a heading that spaces its column titles out with runs of blanks.
inline QStringList heading_columns(const QString& heading) {
    return heading.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
}

} // namespace velmor
