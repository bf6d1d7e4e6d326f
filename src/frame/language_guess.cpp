/*
 * Picks a user-interface language from the country. The system locale's two-letter territory code
 * is turned into a three-letter abbreviation. guess_language matches that, or any country name,
 * against per-language name lists and falls back to English. language_row gives the five language
 * names in one language's words for the picker, in code order.
 */
#include "language_guess.h"

#include <QLocale>
#include <array>

namespace velmor {

namespace {
struct NameList {
    int code;
    std::initializer_list<const char*> names;
};

const std::array<NameList, 5>& name_lists() {
    static const std::array<NameList, 5> lists = {{
        {1, {"deu", "german", "dea", "german-austrian", "des", "german-swiss", "swiss"}},
        {2, {"dutch", "nld", "belgian", "dutch-belgian", "nlb"}},
        {3,
         {"australian",
          "ena",
          "english-aus",
          "canadian",
          "enc",
          "english-can",
          "english",
          "english-nz",
          "enz",
          "eng",
          "english-uk",
          "uk",
          "american",
          "american english",
          "american-english",
          "english-american",
          "english-us",
          "english-usa",
          "enu",
          "us",
          "usa"}},
        {4, {"spain", "Argentinen", "Bolivien", "Chile"}},
        {5, {"france"}},
    }};
    return lists;
}
} // namespace

int guess_language(const QString& country_name) {
    const QString name = country_name.toLower();
    // Both sides are lowercased, so mixed-case entries such as "Argentinen" still match. The first
    // list with a hit wins.
    for (const NameList& list : name_lists())
        for (const char* entry : list.names)
            if (QString::fromUtf8(entry).toLower() == name) return list.code;
    // Any name not in the lists, including an empty one, gives 3.
    return 3;
}

QStringList language_row(int code) {
    // Each row names German, Dutch, English, Spanish and French in that order, matching codes 1 to
    // 5. Code 3 and any unknown code use the default row.
    switch (code) {
    case 1:
        return {QStringLiteral("Deutsch"), QStringLiteral("Niederländisch"), QStringLiteral("Englisch"),
                QStringLiteral("Spanisch"), QStringLiteral("Französisch")};
    case 2:
        return {QStringLiteral("Duitse"), QStringLiteral("Nederlands"), QStringLiteral("Engels"),
                QStringLiteral("Spain"), QStringLiteral("France")};
    case 4:
        return {QStringLiteral("Duitse"), QStringLiteral("Nederlands"), QStringLiteral("Engels"),
                QStringLiteral("Spaanse taal"), QStringLiteral("Franse taal")};
    case 5:
        return {QStringLiteral("Allemande"), QStringLiteral("Néelandaise"), QStringLiteral("Anglais"),
                QStringLiteral("Espagnol"), QStringLiteral("Français")};
    default:
        return {QStringLiteral("German"), QStringLiteral("Dutch"), QStringLiteral("English"),
                QStringLiteral("Spain"), QStringLiteral("France")};
    }
}

QString country_abbreviation_for(const QString& iso) {
    // The three-letter names Windows gives for the countries near the name lists.
    static const std::pair<const char*, const char*> table[] = {
        {"DE", "DEU"}, {"AT", "AUT"}, {"CH", "CHE"}, {"LI", "LIE"}, {"LU", "LUX"}, {"NL", "NLD"},
        {"BE", "BEL"}, {"US", "USA"}, {"GB", "GBR"}, {"IE", "IRL"}, {"AU", "AUS"}, {"NZ", "NZL"},
        {"CA", "CAN"}, {"ES", "ESP"}, {"AR", "ARG"}, {"BO", "BOL"}, {"CL", "CHL"}, {"MX", "MEX"},
        {"FR", "FRA"}, {"MC", "MCO"}, {"IT", "ITA"}, {"DK", "DNK"}, {"SE", "SWE"}, {"PL", "POL"},
    };
    // The input is uppercased, so "de" and "DE" both give "DEU", which guess_language matches as
    // "deu" and turns into 1. A code missing from the table gives an empty string.
    const QString key = iso.toUpper();
    for (const auto& [two, three] : table)
        if (key == QLatin1String(two)) return QString::fromLatin1(three);
    return {};
}

QString system_country_abbreviation() {
    const QLocale locale = QLocale::system();
    // A system locale with no territory gives an empty string, which guess_language turns into
    // English.
    if (locale.territory() == QLocale::AnyTerritory) return {};
    return country_abbreviation_for(QLocale::territoryToCode(locale.territory()));
}

} // namespace velmor
