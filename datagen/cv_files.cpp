/*
 * Builds the standard-value, explanation and CV help files of each variant and language from three
 * sources: the cvs.tsv fact rows, a language's text blocks and the variant definitions.
 * parse_cv_facts, parse_cv_texts and parse_variants each turn source lines into maps and append
 * problems to errors, with the source line where there is one; they share no state. variant_files
 * then walks a variant's CVs in file order and asks resolve_cv which fields the variant's tags
 * give. It looks up the text block the resolved text names, fills its placeholders and formats the
 * outputs with standard_line, explanation_block and cv_help_lines. The parsers must run first,
 * since variant_files only reads their results.
 */
#include "cv_files.h"

#include "language_files.h"

#include <QRegularExpression>

namespace velmor::datagen {
namespace {

// Text reference of a CV that has no row at all, and block key of the standard file's heading; the
// heading block needs no title line and its name may hold ';' and '$'.
const QString kReservedText = QStringLiteral("@reserved");
const QString kHeadingText = QStringLiteral("@heading");
// Highest CV number a list or range may name; CV numbers start at 1.
constexpr int kLastCv = 256;
// A text block may hold at most this many lines, title included; parse_cv_texts reports larger
// blocks.
constexpr int kMaxExplanationLines = 70;

// True only for a non-empty run of ASCII digits, so signs, spaces and empty text all fail.
bool is_number(const QString& s) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(s).hasMatch();
}

// "1-139, 160, 183-200" in this order; empty on error.
std::vector<int> parse_cv_list(const QString& text) {
    std::vector<int> cvs;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        // A part without '-' gives one element, so first and last are the same and the part stands
        // for one CV: "160" gives from = to = 160, while "1-3" gives 1, 2, 3. More than one '-' or
        // a non-digit end empties the whole list.
        const QStringList ends = part.trimmed().split(u'-');
        if (ends.size() > 2 || !is_number(ends.first().trimmed()) || !is_number(ends.last().trimmed()))
            return {};
        const int from = ends.first().trimmed().toInt();
        const int to = ends.last().trimmed().toInt();
        // A reversed range, 0 or anything past 256 returns an empty vector, the same result an
        // empty input gives, so callers treat an empty vector as the error.
        if (from < 1 || to > kLastCv || from > to) return {};
        for (int cv = from; cv <= to; ++cv)
            cvs.push_back(cv);
    }
    return cvs;
}

// "{98-n}", "{n-43}", "{n+1}" in a row's text: the number worked out for CV cv.
QString with_numbers(QString text, int cv) {
    // Group 1 holds a in "{a-n}", groups 2 and 3 the sign and b in "{n-b}" or "{n+b}". Each pass
    // replaces the first match and searches again from the start; the replacement is digits with
    // at most a leading minus, so it never matches again and the loop ends. For CV 90, "{98-n}"
    // gives 8; for CV 50, "{n-43}" gives 7; for CV 5, "{n+1}" gives 6.
    static const QRegularExpression term(QStringLiteral("\\{(?:(\\d+)-n|n([-+])(\\d+))\\}"));
    for (auto m = term.match(text); m.hasMatch(); m = term.match(text)) {
        const int value = m.capturedLength(1) > 0 ? m.captured(1).toInt() - cv
                          : m.captured(2) == u"-" ? cv - m.captured(3).toInt()
                                                  : cv + m.captured(3).toInt();
        text.replace(m.capturedStart(), m.capturedLength(), QString::number(value));
    }
    return text;
}

// "%n" is the CV number, "%1" to "%9" the arguments the CV's text reference carries ("key:a:b").
QString fill_in(QString text, int cv, const QStringList& args) {
    // %n is replaced first; only the first nine arguments are used, and a %k with no argument
    // stays in the text, where variant_files finds it.
    text.replace(QStringLiteral("%n"), QString::number(cv));
    for (qsizetype i = 0; i < args.size() && i < 9; ++i)
        text.replace(QStringLiteral("%%1").arg(i + 1), args[i]);
    return text;
}

} // namespace

CvFacts parse_cv_facts(const QStringList& lines, const QString& source, QStringList& errors) {
    CvFacts facts;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Blank and '#' lines are skipped before the header test, and a header is only recognised
        // on the very first line.
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        QStringList cols = line.split(u'\t');
        if (i == 0 && cols.value(0) == QStringLiteral("cv")) continue; // header row
        auto fail = [&](const QString& message) { errors << source_error(source, i + 1, message); };
        // Seven columns, or eight when a note follows; the note is never read.
        if (cols.size() < 7 || cols.size() > 8) {
            fail(QStringLiteral("expected cv, tag, value, factory, limit, marker, text and a note"));
            continue;
        }
        const std::vector<int> cvs = parse_cv_list(cols[0]);
        // Commas are refused although parse_cv_list accepts them, so a fact row names one CV or
        // one range.
        if (cvs.empty() || cols[0].contains(u',')) {
            fail(QStringLiteral("\"%1\" is not a CV number or range from 1 to %2").arg(cols[0]).arg(kLastCv));
            continue;
        }
        CvRow row;
        row.cv = cvs.front();
        row.tag = cols[1];
        row.value = cols[2];
        row.factory = cols[3];
        row.limit = cols[4];
        row.marker = cols[5];
        row.text = cols[6];
        if (row.tag.isEmpty()) {
            fail(QStringLiteral("CV%1: empty tag (\"*\" for the base row)").arg(row.cv));
            continue;
        }
        // Value and factory, then limit and marker, are all checked before the row is dropped, so
        // one line can report several errors.
        bool ok = true;
        for (const QString* number : {&row.value, &row.factory}) {
            // An empty value or factory is allowed and lets resolve_cv take it from another row;
            // otherwise only 0 to 255 passes.
            if (!number->isEmpty() && !(is_number(*number) && number->toInt() <= 255)) {
                fail(QStringLiteral("CV%1: \"%2\" is not a value from 0 to 255").arg(row.cv).arg(*number));
                ok = false;
            }
        }
        for (const QString* field : {&row.limit, &row.marker}) {
            // Limit and marker become fields of a ';'-separated standard line, so ';' is refused,
            // as are '$' and anything text_problem reports.
            if (field->contains(u';') || field->contains(u'$') || text_problem(*field)) {
                fail(QStringLiteral("CV%1: \"%2\" cannot stand in a field").arg(row.cv).arg(*field));
                ok = false;
            }
        }
        if (!ok) continue;
        // A range row becomes one row per CV, each with its own text filled by with_numbers: row
        // "90-92" with text "x{98-n}" gives x8, x7 and x6.
        for (int cv : cvs) {
            CvRow one = row;
            one.cv = cv;
            one.text = with_numbers(row.text, cv);
            // emplace keeps the first row of a (cv, tag) pair; a later duplicate is only reported,
            // so a range overlapping an earlier row still adds its other CVs.
            if (!facts.rows.emplace(std::make_pair(cv, one.tag), one).second)
                fail(QStringLiteral("CV%1 with tag %2 is given twice").arg(cv).arg(one.tag));
        }
    }
    return facts;
}

CvTexts parse_cv_texts(const QStringList& lines, const QString& source, QStringList& errors,
                       const std::map<int, QString>& captions, const std::map<int, QString>& menus) {
    static const QRegularExpression caption_list(QStringLiteral("^@captions (\\d+) (\\d+)$"));
    // "[key] name": the key has no spaces or ']', one optional space follows, and the rest,
    // possibly empty, is the name.
    static const QRegularExpression header(QStringLiteral("^\\[([^\\]\\s]+)\\] ?(.*)$"));
    CvTexts texts;
    // Points into texts.blocks; std::map does not move its nodes on insert, so the pointer stays
    // valid while later blocks are added.
    CvTextBlock* current = nullptr;
    QString current_key;
    int current_line = 0;
    // Checks the block that is ending: every block but @heading needs at least its title line, and
    // none may exceed 70 lines. It runs at each new header and once after the loop, and its errors
    // point at the block's header line.
    auto finish = [&] {
        if (current && current->lines.isEmpty() && current_key != kHeadingText)
            errors << source_error(source, current_line,
                                   QStringLiteral("[%1] has no title line").arg(current_key));
        if (current && current->lines.size() > kMaxExplanationLines)
            errors << source_error(
                source, current_line,
                QStringLiteral("[%1] has more than %2 lines").arg(current_key).arg(kMaxExplanationLines));
    };
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        auto fail = [&](const QString& message) { errors << source_error(source, i + 1, message); };
        // Caption and menu references are replaced in every line, headers included, before
        // anything else is parsed; a line with a reference that cannot be filled is dropped.
        if (const auto problem = insert_names(line, captions, menus)) {
            fail(*problem);
            continue;
        }
        if (const auto m = header.match(line); m.hasMatch()) {
            finish();
            current_key = m.captured(1);
            current_line = i + 1;
            // A repeated key is reported and current then points at the first block of that key,
            // so the lines after the repeat are added to that block.
            auto [it, added] = texts.blocks.emplace(current_key, CvTextBlock{m.captured(2), {}});
            current = &it->second;
            if (!added) fail(QStringLiteral("[%1] is given twice").arg(current_key));
            const QString& name = current->name;
            // Name checks stop at the first problem; the heading's name is exempt from the ';' and
            // '$' rule.
            if (name.isEmpty())
                fail(QStringLiteral("[%1] has no name").arg(current_key));
            else if (current_key != kHeadingText && (name.contains(u';') || name.contains(u'$')))
                fail(QStringLiteral("[%1]: a name cannot hold \";\" or \"$\"").arg(current_key));
            else if (const auto problem = text_problem(name))
                fail(QStringLiteral("[%1]: %2").arg(current_key, *problem));
            continue;
        }
        if (!current) {
            fail(QStringLiteral("text before the first [key] line"));
            continue;
        }
        // For "@captions 134 136" the block gets "0 = <134>", "1 = <135>", "2 = <136>". The first
        // missing caption stops the list, keeping the lines already added, and from > to adds
        // nothing; these lines skip the text_problem check that ordinary lines get.
        if (const auto m = caption_list.match(line); m.hasMatch()) {
            const int from = m.captured(1).toInt(), to = m.captured(2).toInt();
            for (int n = from; n <= to; ++n) {
                const auto caption = captions.find(n);
                if (caption == captions.end()) {
                    fail(QStringLiteral("[%1]: caption text %2 is missing").arg(current_key).arg(n));
                    break;
                }
                current->lines << QStringLiteral("%1 = %2").arg(n - from).arg(caption->second);
            }
            continue;
        }
        if (const auto problem = text_problem(line)) {
            fail(QStringLiteral("[%1]: %2").arg(current_key, *problem));
            continue;
        }
        current->lines << line;
    }
    // Checks the last block, which no following header closes.
    finish();
    return texts;
}

std::vector<Variant> parse_variants(const QStringList& lines, const QString& source, QStringList& errors) {
    static const QRegularExpression section(QStringLiteral("^\\[([A-Za-z0-9_]+)\\]$"));
    // "key = value" or "key.xx = value": a lowercase key, an optional two-letter language code,
    // then the value, trimmed below.
    static const QRegularExpression setting(QStringLiteral("^([a-z]+)(?:\\.([a-z]{2}))?\\s*=\\s*(.*)$"));
    std::vector<Variant> variants;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        auto fail = [&](const QString& message) { errors << source_error(source, i + 1, message); };
        // A section line opens a new variant with Variant's defaults; settings before the first
        // section are errors.
        if (const auto m = section.match(line); m.hasMatch()) {
            variants.push_back({});
            variants.back().name = m.captured(1);
            continue;
        }
        const auto m = setting.match(line);
        if (!m.hasMatch() || variants.empty()) {
            fail(QStringLiteral("expected [variant] or key = value"));
            continue;
        }
        Variant& v = variants.back();
        const QString key = m.captured(1), language = m.captured(2), value = m.captured(3).trimmed();
        // Each key is taken only with or without a language code as it requires and with a valid
        // value; anything else, such as "heading = maybe", falls to the unknown-setting error. A
        // repeated setting overwrites the earlier one.
        if (key == QStringLiteral("cvs") && language.isEmpty()) {
            // A bad list leaves cvs empty, so the variant also gets the "names no CVs" error
            // below.
            v.cvs = parse_cv_list(value);
            if (v.cvs.empty())
                fail(QStringLiteral("\"%1\" is not a list of CVs such as 1-139, 160").arg(value));
        } else if (key == QStringLiteral("tags") && language.isEmpty()) {
            v.tags = value.split(u' ', Qt::SkipEmptyParts);
        } else if (key == QStringLiteral("base") && language.isEmpty() && !value.contains(u' ') &&
                   !value.isEmpty()) {
            v.base = value;
        } else if (key == QStringLiteral("heading") && language.isEmpty() &&
                   (value == QStringLiteral("yes") || value == QStringLiteral("no"))) {
            v.heading = value == QStringLiteral("yes");
        } else if (key == QStringLiteral("header") && language.isEmpty() &&
                   (value == QStringLiteral("number") || value == QStringLiteral("cv"))) {
            v.cv_headers = value == QStringLiteral("cv");
        } else if (key == QStringLiteral("mark") && language.isEmpty() &&
                   is_number(value.section(u' ', 0, 0)) && !value.section(u' ', 1).trimmed().isEmpty()) {
            // For "mark = 160 text" the first word is the CV and the rest the text; the mark is
            // stored even when its text is refused.
            const QString text = value.section(u' ', 1).trimmed();
            if (text.contains(u';') || text.contains(u'$') || text_problem(text))
                fail(QStringLiteral("\"%1\" cannot stand in a field").arg(text));
            v.marks[value.section(u' ', 0, 0).toInt()] = text;
        } else if (key == QStringLiteral("standard") && !language.isEmpty()) {
            // Names are split on spaces and all receive the same content.
            v.standard_files[language] = value.split(u' ', Qt::SkipEmptyParts);
        } else if (key == QStringLiteral("explanation") && !language.isEmpty()) {
            v.explanation_files[language] = value.split(u' ', Qt::SkipEmptyParts);
        } else if (key == QStringLiteral("help") && !language.isEmpty()) {
            v.help_files[language] = value.split(u' ', Qt::SkipEmptyParts);
        } else {
            fail(QStringLiteral("unknown setting \"%1\"").arg(line));
        }
    }
    for (const Variant& v : variants)
        if (v.cvs.empty()) errors << source_error(source, 0, QStringLiteral("[%1] names no CVs").arg(v.name));
    return variants;
}

ResolvedCv resolve_cv(const CvFacts& facts, const Variant& variant, int cv) {
    std::vector<const CvRow*> rows; // the first listed wins
    for (const QString& tag : variant.tags)
        if (const auto it = facts.rows.find({cv, tag}); it != facts.rows.end()) rows.push_back(&it->second);
    // The base row comes after every tagged row, so any listed tag overrides it field by field.
    if (const auto it = facts.rows.find({cv, variant.base}); it != facts.rows.end())
        rows.push_back(&it->second);
    // Takes the member from the first row in which it is non-empty, else fallback: for tags a, b
    // where row a has an empty limit and row b has "1 - 9", the limit is "1 - 9".
    auto field = [&](QString CvRow::*member, const QString& fallback) {
        for (const CvRow* row : rows)
            if (!(row->*member).isEmpty()) return row->*member;
        return fallback;
    };
    // A CV without any row is reserved: full range, no marker. A described CV must get every
    // field from its rows.
    const bool reserved = rows.empty();
    ResolvedCv r;
    r.cv = cv;
    // Value falls back to the resolved factory, so a row that sets only factory gives both. For a
    // described CV the empty fallbacks leave factory, limit or marker empty, which variant_files
    // reports, and its text falls back to the CV number used as a block key.
    r.factory = field(&CvRow::factory, reserved ? QStringLiteral("0") : QString());
    r.value = field(&CvRow::value, r.factory);
    r.limit = field(&CvRow::limit, reserved ? QStringLiteral("0 - 255") : QString());
    r.marker = field(&CvRow::marker, reserved ? QStringLiteral("--") : QString());
    r.text = field(&CvRow::text, reserved ? kReservedText : QString::number(cv));
    return r;
}

QString standard_line(const ResolvedCv& cv, const QString& name, const QString& mark) {
    // Fourteen fields, thirteen ';': number, value, factory, name, mark, seven empty fields,
    // limit, marker; CV 3 with value and factory 5 gives "3;5;5;name;;;;;;;;;limit;marker".
    QStringList fields = {QString::number(cv.cv), cv.value, cv.factory, name, mark};
    for (int i = 6; i <= 12; ++i)
        fields << QString();
    fields << cv.limit << cv.marker;
    return fields.join(u';');
}

QStringList explanation_block(int cv, const QStringList& lines, bool cv_header) {
    // The count includes the title line. With cv_header, CV 160 with 5 lines gives "CV16005"
    // (count padded to two digits); otherwise CV 7 with 12 lines gives "007;12" (CV padded to
    // three).
    const QString header = cv_header ? QStringLiteral("CV%1%2").arg(cv).arg(lines.size(), 2, 10, QChar(u'0'))
                                     : QStringLiteral("%1;%2").arg(cv, 3, 10, QChar(u'0')).arg(lines.size());
    return QStringList{header} + lines;
}

QStringList cv_help_lines(int cv, const QString& name, const QStringList& lines) {
    // Matches "CV " only when a digit follows, so "CV 98" loses its space while "CV value" keeps
    // it.
    static const QRegularExpression spaced(QStringLiteral("CV (?=[0-9])"));
    QStringList out{
        QStringLiteral("CV %1 %2")
            .arg(QString::number(cv).leftJustified(3), QString(name).replace(spaced, QStringLiteral("CV")))};
    for (qsizetype i = 1; i < lines.size(); ++i)
        out << QStringLiteral("  ") + QString(lines[i]).replace(spaced, QStringLiteral("CV"));
    // A blank line closes each CV's section.
    out << QString();
    return out;
}

std::vector<DataFile> variant_files(const Variant& variant, const CvFacts& facts, const QString& language,
                                    const CvTexts& texts, QStringList& errors) {
    const QString source = QStringLiteral("cv/text-%1.txt").arg(language);
    QStringList standard, explanation, help;
    // The heading opens the standard output only when this variant has standard files in this
    // language; its text is the [@heading] block's name.
    if (variant.heading && variant.standard_files.contains(language)) {
        const auto heading = texts.blocks.find(kHeadingText);
        if (heading == texts.blocks.end())
            errors << source_error(source, 0, QStringLiteral("[%1] is missing").arg(kHeadingText));
        else
            standard << heading->second.name;
    }
    for (int cv : variant.cvs) {
        const ResolvedCv resolved = resolve_cv(facts, variant, cv);
        // Reported but not skipped: the CV still gets lines with the empty fields.
        if (resolved.factory.isEmpty() || resolved.limit.isEmpty() || resolved.marker.isEmpty())
            errors << source_error(
                QStringLiteral("cv/cvs.tsv"), 0,
                QStringLiteral("CV%1 has no factory value, limit or marker for %2 (tags: %3)")
                    .arg(cv)
                    .arg(variant.name, variant.tags.join(u' ')));
        // "speedstep:1:180" gives key "speedstep" and arguments "1" and "180"; a reference without
        // ':' has no arguments.
        const QStringList reference = resolved.text.split(u':');
        const QStringList args = reference.mid(1);
        const auto block = texts.blocks.find(reference.first());
        // A CV whose block is missing is left out of all three outputs.
        if (block == texts.blocks.end()) {
            errors << source_error(source, 0,
                                   QStringLiteral("[%1] is missing (CV%2 of %3)")
                                       .arg(reference.first())
                                       .arg(cv)
                                       .arg(variant.name));
            continue;
        }
        const QString name = fill_in(block->second.name, cv, args);
        // The name and every line are filled and searched for a leftover %n or %digit, so a block
        // wanting %2 given one argument is reported once per such line.
        static const QRegularExpression unfilled(QStringLiteral("%[0-9n]"));
        for (const QString& text : QStringList{name} + block->second.lines)
            if (fill_in(text, cv, args).contains(unfilled))
                errors << source_error(source, 0,
                                       QStringLiteral("CV%1: [%2] needs more arguments than \"%3\" gives")
                                           .arg(cv)
                                           .arg(reference.first(), resolved.text));
        if (name.contains(u';') || name.contains(u'$'))
            errors << source_error(
                source, 0, QStringLiteral("CV%1: name \"%2\" holds \";\" or \"$\"").arg(cv).arg(name));
        const auto mark = variant.marks.find(cv);
        standard << standard_line(resolved, name, mark == variant.marks.end() ? QString() : mark->second);
        QStringList lines;
        for (const QString& line : block->second.lines)
            lines << fill_in(line, cv, args);
        explanation << explanation_block(cv, lines, variant.cv_headers);
        // Reserved and "unused" CVs stay in the standard and explanation output but get no help
        // section.
        if (reference.first() != QStringLiteral("@reserved") && reference.first() != QStringLiteral("unused"))
            help << cv_help_lines(cv, name, lines);
    }
    std::vector<DataFile> files;
    // Each name listed for this language gets the same encoded content; a language with no names
    // for this variant yields no files, though errors were still collected.
    if (const auto it = variant.standard_files.find(language); it != variant.standard_files.end())
        for (const QString& name : it->second)
            files.push_back({name, encode_data_lines(standard)});
    if (const auto it = variant.explanation_files.find(language); it != variant.explanation_files.end())
        for (const QString& name : it->second)
            files.push_back({name, encode_data_lines(explanation)});
    if (const auto it = variant.help_files.find(language); it != variant.help_files.end())
        for (const QString& name : it->second)
            files.push_back({name, encode_data_lines(help)});
    return files;
}

} // namespace velmor::datagen
