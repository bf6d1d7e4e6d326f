/*
 * Reads a language's tab-separated source into three numbered text tables and writes each table as
 * its own data file. parse_language_source checks each row against text_table_kinds, whose order
 * fixes each table's index in LanguageTexts, then replaces caption and menu references in all
 * texts with insert_names. language_files turns the tables into files through text_table_lines,
 * one file per kind.
 */
#include "language_files.h"

#include <QRegularExpression>

namespace velmor::datagen {

const std::vector<Language>& languages() {
    // generate_all makes and reads the languages in this order.
    static const std::vector<Language> all = {{QStringLiteral("de"), QStringLiteral("Deutsch")},
                                              {QStringLiteral("nl"), QStringLiteral("Dutch")},
                                              {QStringLiteral("en"), QStringLiteral("English")},
                                              {QStringLiteral("es"), QStringLiteral("Spanisch")},
                                              {QStringLiteral("fr"), QStringLiteral("Franz")}};
    return all;
}

const std::array<TextTableKind, 3>& text_table_kinds() {
    // Each kind holds its name, highest allowed number and whether file lines end with a tab;
    // parse_language_source relies on mnu being index 1 and cap index 2.
    static const std::array<TextTableKind, 3> kinds = {{{QStringLiteral("var"), 1000, false},
                                                        {QStringLiteral("mnu"), 500, true},
                                                        {QStringLiteral("cap"), 1000, true}}};
    return kinds;
}

// Returns null both for an unknown table name and for a number the table lacks.
const QString* LanguageTexts::find(const QString& table, int number) const {
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (text_table_kinds()[t].name != table) continue;
        const auto it = tables[t].find(number);
        return it == tables[t].end() ? nullptr : &it->second;
    }
    return nullptr;
}

QString shown_name(const QString& text) {
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&File" shows as "File" and "a&&b" as "a&b"; a final '&' is kept.
        if (text[i] == u'&' && i + 1 < text.size()) ++i; // "&&" stands for one "&"
        name += text[i];
    }
    return name.trimmed();
}

std::optional<QString> insert_names(QString& text, const std::map<int, QString>& captions,
                                    const std::map<int, QString>& menus) {
    static const QRegularExpression reference(QStringLiteral("\\{(cap|mnu):(\\d+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto& table = m.captured(1) == u"cap" ? captions : menus;
        const auto named = table.find(m.captured(2).toInt());
        // A referenced text that itself holds '{' is refused, so references never nest; on any
        // failure text is left as it was.
        if (named == table.end() || named->second.contains(u'{'))
            return QStringLiteral("%1 has no %2 text %3 to insert")
                .arg(m.captured(0), m.captured(1), m.captured(2));
        out += text.mid(from, m.capturedStart() - from) + shown_name(named->second);
        from = m.capturedEnd();
    }
    // With no reference found, text stays untouched.
    if (from == 0) return std::nullopt;
    text = out + text.mid(from);
    return std::nullopt;
}

LanguageTexts parse_language_source(const QStringList& lines, const QString& source, QStringList& errors) {
    LanguageTexts texts;
    std::map<std::pair<std::size_t, int>, int> line_of; // (table, number) -> source line
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int line_no = i + 1;
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList cols = line.split(u'\t');
        if (i == 0 && cols.value(0) == QStringLiteral("table")) continue; // header row
        auto fail = [&](const QString& message) { errors << source_error(source, line_no, message); };
        if (cols.size() < 3) {
            fail(QStringLiteral("expected table<TAB>number<TAB>text"));
            continue;
        }
        if (cols.size() > 3) {
            fail(QStringLiteral("TAB in the text of %1 %2").arg(cols[0], cols[1]));
            continue;
        }
        std::size_t t = 0;
        while (t < text_table_kinds().size() && text_table_kinds()[t].name != cols[0])
            ++t;
        if (t == text_table_kinds().size()) {
            fail(QStringLiteral("unknown table \"%1\" (var, mnu or cap)").arg(cols[0]));
            continue;
        }
        const TextTableKind& kind = text_table_kinds()[t];
        bool number_ok = false;
        const int number = cols[1].toInt(&number_ok);
        // toInt accepts surrounding spaces, so this test is what refuses " 12".
        if (!number_ok || cols[1].trimmed() != cols[1]) {
            fail(QStringLiteral("\"%1\" is not a number").arg(cols[1]));
            continue;
        }
        if (number < 1 || number > kind.last_entry) {
            fail(QStringLiteral("%1 %2 is out of range 1 to %3")
                     .arg(kind.name)
                     .arg(number)
                     .arg(kind.last_entry));
            continue;
        }
        if (const auto problem = text_problem(cols[2])) {
            fail(QStringLiteral("%1 %2: %3").arg(kind.name).arg(number).arg(*problem));
            continue;
        }
        // The first text for a number is kept; line_of records its line for the reference errors
        // below.
        if (!texts.tables[t].emplace(number, cols[2]).second)
            fail(QStringLiteral("%1 %2 is given twice").arg(kind.name).arg(number));
        else
            line_of[{t, number}] = line_no;
    }
    // Names of captions and menu entries in the texts, from the same language's tables.
    const LanguageTexts named = texts;
    // References are resolved against the unchanged copy, so results do not depend on the order in
    // which tables are rewritten.
    const auto& captions = named.tables[2]; // tables as in text_table_kinds: var, mnu, cap
    const auto& menus = named.tables[1];
    for (std::size_t t = 0; t < texts.tables.size(); ++t)
        for (auto& [number, text] : texts.tables[t])
            if (const auto problem = insert_names(text, captions, menus))
                errors << source_error(
                    source, line_of[{t, number}],
                    QStringLiteral("%1 %2: %3").arg(text_table_kinds()[t].name).arg(number).arg(*problem));
    return texts;
}

QStringList text_table_lines(const std::map<int, QString>& texts, bool tab) {
    QStringList lines;
    // Lines run from 1 to the highest number with gaps kept as a bare number: {1: "Yes", 3: "No"}
    // with tab gives "0001Yes\t", "0002\t", "0003No\t"; an empty table gives no lines.
    const int last = texts.empty() ? 0 : texts.rbegin()->first;
    for (int n = 1; n <= last; ++n) {
        const auto it = texts.find(n);
        QString line = QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
        if (it != texts.end()) line += it->second;
        if (tab) line += u'\t';
        lines << line;
    }
    return lines;
}

std::vector<DataFile> language_files(const Language& language, const LanguageTexts& texts) {
    std::vector<DataFile> files;
    for (std::size_t t = 0; t < texts.tables.size(); ++t) {
        const TextTableKind& kind = text_table_kinds()[t];
        // The file name joins the language stem and the kind name, so the cap table of a language
        // becomes <stem>_cap.txt.
        files.push_back({QStringLiteral("%1_%2.txt").arg(language.stem, kind.name),
                         encode_data_lines(text_table_lines(texts.tables[t], kind.tab))});
    }
    return files;
}

} // namespace velmor::datagen
