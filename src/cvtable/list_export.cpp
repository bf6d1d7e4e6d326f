/*
 * Exports the main list to a text file. export_list1 asks the Prompts service for a save name that
 * defaults to a dated name, and refuses names that do not end in a single ".txt". It asks before
 * overwriting, then writes the list's lines, or one placeholder line when the list is empty. Each
 * exit maps to one ExportResult, and without a prompts service it returns Cancelled at once.
 */
#include "list_export.h"

#include "platform/prompts.h"
#include "platform/text_file.h"

#include <QFileInfo>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTxt = QStringLiteral(".txt");
} // namespace

QString export_default_name(const QDate& date, const QLocale& locale) {
    QString text = locale.toString(date, QLocale::ShortFormat);
    // Dots in the date become underscores, so the only "." left in the default name is the one
    // before "txt".
    text.replace(u'.', u'_');
    return QStringLiteral("Velmor ") + text + kTxt;
}

bool export_name_valid(const QString& name) {
    const qsizetype first = name.indexOf(kTxt);
    // For "list.txt" the first match is at 4, which equals 8 - 4, so it is accepted. For
    // "a.txt.txt" the first match is at 1, not 9 - 4 = 5, so it is rejected.
    return first >= 0 && first == name.size() - kTxt.size();
}

QStringList export_lines(const QStringList& main_list) {
    return main_list.isEmpty() ? QStringList{QStringLiteral("Keine Daten eingelesen!")} : main_list;
}

ExportResult export_list1(Session& s, const QDate& today, const QLocale& locale) {
    Prompts* p = s.services.prompts;
    if (!p) return ExportResult::Cancelled;
    FileDialogRequest request;
    request.file_name = export_default_name(today, locale);
    request.filter = QStringLiteral("*.txt");
    const std::optional<QString> chosen = p->save_file(request);
    // A cancelled dialog ends quietly, as the unchanged pattern "*.txt" does.
    if (!chosen || *chosen == u"*.txt") return ExportResult::Cancelled;
    const QString name = *chosen;
    if (!export_name_valid(name)) {
        p->message(s.message_text(80) + kCrLf + kCrLf + name);
        return ExportResult::BadName;
    }
    if (QFileInfo::exists(name)) {
        const QString question =
            s.message_text(1) + u' ' + name + s.message_text(81) + kCrLf + s.message_text(82);
        // Any answer but Yes leaves the existing file untouched.
        if (p->message(question, Buttons::YesNo, Icon::None, {}, 1) != Answer::Yes) return ExportResult::Kept;
    }
    // An empty main list still produces a file, holding one line.
    const TextWriteResult w = write_text_lines(name, export_lines(s.main_list.stringList()));
    if (!w.ok) {
        p->message(w.error + kCrLf);
        return ExportResult::Failed;
    }
    return ExportResult::Written;
}

} // namespace velmor
