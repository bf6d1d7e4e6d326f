#pragma once
#include <QString>
#include <QStringList>

namespace velmor {

// The language code (1 to 5) whose name list holds the abbreviated country name, compared in
// lower case; 3 (English) when no list holds it.
int guess_language(const QString& country_name);

// The five language names worded for the guessed language, in code order.
QStringList language_row(int guessed_code);

// The abbreviated country name of the user's locale, as the Windows locale item
// LOCALE_SABBREVCTRYNAME gives it (three letters, "DEU", "NLD", "USA", ...); empty when unknown.
QString system_country_abbreviation();
// Same for a two-letter ISO territory code ("DE" -> "DEU").
QString country_abbreviation_for(const QString& iso_territory);

} // namespace velmor
