#pragma once
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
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

// A small right-aligned field for a number of up to four digits.
inline QLineEdit* number_field(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace velmor
