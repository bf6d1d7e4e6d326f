/*
 * Maps the names of the data/ standard-value and explanation files to what each file must hold,
 * reads the list of required names, and reads a data file only when it exists under its exact
 * name. layout_of tries a fixed rule table in order and takes the first pattern that matches the
 * whole name plus ".txt". That rule supplies the CV list, the heading flag and the decoder fields,
 * and its optional "lang" capture supplies the language and the family name. The other two
 * functions read from source_dir() and data_dir().
 */
#include "cv_file_layouts.h"

#include "data_files.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmor::datatest {
namespace {

// Both ends are included, so range(1, 139) gives the 139 CVs 1 to 139; from greater than to gives
// an empty list.
std::vector<int> range(int from, int to) {
    std::vector<int> cvs;
    for (int cv = from; cv <= to; ++cv)
        cvs.push_back(cv);
    return cvs;
}

struct Rule {
    const char* pattern; // the name; capture group "lang" is the language suffix
    bool standard;
    std::vector<int> cvs;
    bool heading;
    bool cv160_record;
    // These three values pass unchanged into FileLayout for the limit checks.
    int decoder_type, sublevel, firmware;
};

// Language suffixes: "_NL" (explanation files, start-up files), "nl" (standard files of
// types 7, 8 and 57 and every firmware-6 file), "_nl" (ZR module).
const std::vector<Rule>& rules() {
    // Built once on the first call. Order matters because layout_of stops at the first matching
    // rule, so a name that two patterns accept gets the earlier rule's layout.
    static const std::vector<Rule> all = {
        // Standard-value files
        {"CV_Standart180(?<lang>_NL|_EN|_ES|_FR)?", true, range(1, 139), true, false, 0, 3, 2},
        {"CV_Standart172", true, range(1, 139), true, false, 0, 3, 2},
        {"CV_Standart(180_v1|172_v1_[56])", true, range(1, 139), true, false, 1, 3, 3},
        {"CV_Standart(172)?_Mai10_[456]", true, range(1, 139), true, false, 5, 2, 2},
        {"CV_Standart_November12_[56]", true, range(1, 139), true, false, 5, 3, 3},
        {"CV_Standart_an07(?<lang>nl|en|es|fr)?", true, range(1, 181), true, false, 57, 3, 3},
        {"CV_Standart_an07_V1(?<lang>nl|en|es|fr)?", true, range(160, 181), false, false, 57, 3, 3},
        {"CV_Standart_vm0[78](?<lang>nl|en|es|fr)?", true, range(1, 182), true, false, 7, 3, 1},
        {"CV_Standart_vm0[78]_F3(?<lang>nl|en|es|fr)?", true, range(1, 182), true, false, 7, 3, 3},
        {"CV_Standart_vm0[78]_F4(?<lang>nl|en|es|fr)?", true, range(1, 184), true, false, 7, 4, 7},
        {"CV_Standart_vm0[78]_F5(?<lang>nl|en|es|fr)?", true, range(1, 182), true, false, 7, 3, 5},
        {"CV_Standart_vm0[78]_V1(?<lang>nl|en|es|fr)?", true, range(160, 182), false, false, 7, 3, 1},
        {"CV_Standart_vm0[78]QN(?<lang>nl|en|es|fr)?", true, range(182, 184), false, false, 7, 4, 6},
        {"CV_Standart_vm0[78]Tacho(?<lang>nl|en|es|fr)?", true, {25, 56, 183, 184}, false, false, 7, 4, 7},
        {"CV_Standart_(receiver|Receiver_(010915|240216|270222))(?<lang>_nl|_en|_es|_fr)?", true,
         range(1, 176), true, false, 80, 3, 3},
        {"CV_Standart_Receiver_240216(?<lang>_nl|_en|_es|_fr)?_neu", true, {28, 30}, false, false, 80, 3, 3},
        // Preset lists of the automatics
        {"CV_VM04_(Bus|FW)_V[1-4]_0[89]", true, range(1, 139), true, false, 0, 3, 2},
        {"CV_VM0[56]_(Bus|FW)_V[1-4]", true, range(1, 139), true, false, 1, 3, 3},
        {"CV_VM0[78]_(Bus|FW)_V[1-4]", true, range(1, 182), true, false, 7, 3, 1},
        // Explanation files
        {"CV_exp(?<lang>_NL|_EN|_ES|_FR)?", false, range(1, 160), false, false, 0, 3, 2},
        {"CV_exp_(v1_[56]|Mai10_[456]|November12_[56])", false, range(1, 139), false, false, 5, 3, 3},
        {"CV_exp_v1", false, range(1, 139), false, false, 0, 3, 2},
        {"CV_exp_an07(?<lang>_NL|_EN|_ES|_FR)?", false, range(1, 181), false, false, 57, 3, 3},
        {"CV_exp_an07_V1(?<lang>_NL|_EN|_ES|_FR)?", false, {160}, false, true, 57, 3, 3},
        {"CV_exp_vm0[78](_F[345])?(?<lang>_NL|_EN|_ES|_FR)?", false, range(1, 200), false, false, 7, 3, 3},
        {"CV_exp_vm0[78]_V1(?<lang>_NL|_EN|_ES|_FR)?", false, {160}, false, true, 7, 3, 3},
        {"CV_exp_vm0[78]QN(?<lang>nl|en|es|fr)?", false, {183, 184}, false, false, 7, 4, 6},
        {"CV_exp_vm0[78]Tacho(?<lang>nl|en|es|fr)?", false, {25, 56, 183, 184}, false, false, 7, 4, 7},
        {"CV_exp_Receiver(_(010915|240216|270222))?(?<lang>_nl|_en|_es|_fr)?", false, range(1, 176), false,
         false, 80, 3, 3},
        {"CV_exp_Receiver_240216(?<lang>_nl|_en|_es|_fr)?_neu", false, {28, 30}, false, false, 80, 3, 3},
    };
    return all;
}

} // namespace

std::optional<FileLayout> layout_of(const QString& file_name) {
    for (const Rule& rule : rules()) {
        // The anchors make the pattern match the whole name. For example, "CV_exp_NL.txt" matches
        // the CV_exp rule with lang "_NL", while "CV_Standart180_v1.txt" fails the first rule and
        // falls through to the third. The expression is rebuilt for every rule on every call.
        const QRegularExpression re(QStringLiteral("^%1\\.txt$").arg(QLatin1String(rule.pattern)));
        const auto m = re.match(file_name);
        if (!m.hasMatch()) continue;
        FileLayout layout;
        layout.standard = rule.standard;
        layout.cvs = rule.cvs;
        layout.heading = rule.heading;
        layout.cv160_record = rule.cv160_record;
        layout.decoder_type = rule.decoder_type;
        layout.sublevel = rule.sublevel;
        layout.firmware = rule.firmware;
        const QString suffix = m.captured(QStringLiteral("lang"));
        // Taking the last two letters in lower case maps "_NL", "nl" and "_nl" alike to "nl". A
        // name without a suffix counts as German.
        layout.language = suffix.isEmpty() ? QStringLiteral("de") : suffix.right(2).toLower();
        layout.family = file_name;
        // Only the captured span is cut out, so the family keeps ".txt" and any trailing part. For
        // example, "CV_Standart_Receiver_240216_nl_neu.txt" becomes
        // "CV_Standart_Receiver_240216_neu.txt", the German file's name, which lets the two files
        // pair up.
        if (!suffix.isEmpty()) layout.family.remove(m.capturedStart(QStringLiteral("lang")), suffix.size());
        return layout;
    }
    // No rule accepted the name.
    return std::nullopt;
}

QStringList required_file_names() {
    QStringList names;
    QFile f(source_dir() + QStringLiteral("/data-src/cv/required-files.txt"));
    // If the list cannot be opened, the result is an empty list rather than an error.
    if (!f.open(QIODevice::ReadOnly)) return names;
    // trimmed() also strips the CR of CR LF lines. Blank lines and lines starting with "#", even
    // indented ones, are skipped, and duplicate names are kept.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith(u'#')) names << name;
    }
    return names;
}

std::optional<QStringList> data_file_lines(const QString& name) {
    const QDir dir(data_dir());
    // Exactly this name: the program finds any letter case, the list keeps the choices' spelling.
    if (!dir.entryList(QDir::Files).contains(name)) return std::nullopt;
    // A file that is present but cannot be read also gives nullopt, so callers cannot tell it
    // apart from a missing one.
    const TextReadResult read = read_text_lines(dir.filePath(name));
    if (!read.ok) return std::nullopt;
    return read.lines;
}

} // namespace velmor::datatest
