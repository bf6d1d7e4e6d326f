#pragma once
#include "frame/session.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// Writing the main list to a text file the user chooses (export_list1; nothing calls it yet).
namespace velmor {

// "Velmor " and the short date with every "." made "_", then ".txt".
QString export_default_name(const QDate& date, const QLocale& locale);

// Case-sensitive: the name ends in ".txt" and holds no earlier ".txt".
bool export_name_valid(const QString& name);

// The file's lines: the list as it stands, or the one line "Keine Daten eingelesen!".
QStringList export_lines(const QStringList& main_list);

enum class ExportResult { Written, Cancelled, BadName, Kept, Failed };

ExportResult export_list1(Session& session, const QDate& today = QDate::currentDate(),
                          const QLocale& locale = QLocale());

} // namespace velmor
