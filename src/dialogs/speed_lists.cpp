/*
 * Loads and saves the speed-step list (CV97 down to CV70) and the brake list (CV48, 52, 53, 54),
 * stages loaded values as waiting writes, and finds list folders and files regardless of case.
 * Loading runs take_list, then read_list for the format, list_value_allowed for each value, then
 * stage_list_values, which fills column 15 of the CV table and marks the main list. Saving builds
 * lines with list_file_lines and writes the brake file before the speed file, restoring the brake
 * file when the speed file fails. The menu entries require loaded CV data, choose preset or user
 * paths, and store those paths in the session before loading or saving.
 */
#include "speed_lists.h"

#include "speed_curves.h"
#include "speed_table.h"

#include "editing/limit_check.h"
#include "editing/main_list_lines.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/link_controls.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "platform/whole_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool has_data(const Session& s) {
    // An empty cell (1, 1) in the CV table is taken to mean no decoder data has been read.
    return !s.cv_table.cell(1, 1).isEmpty();
}

QString file_name(const QString& path) {
    return QFileInfo(path).fileName();
}

// The name field of a CV in the CV file read last.
QString cv_name(const Session& s, int cv) {
    // Line cv + 1 of the buffer belongs to CV cv, and its fourth ';' field is the name. at()
    // throws std::out_of_range when the buffer has no such line.
    const QString& line = s.files.line_buffer.at(cv + 1);
    return line.section(u';', 3, 3);
}

constexpr int kSpeedCvs[] = {97, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84,
                             83, 82, 81, 80, 79, 78, 77, 76, 75, 74, 73, 72, 71, 70};
constexpr int kBrakeCvs[] = {48, 52, 53, 54};

// The value check of the limit expression, without asking anything: a question counts as a no.
class SilentLimit : public LimitDialog {
  public:
    explicit SilentLimit(QString value) : value_(std::move(value)) {}
    // Every question is answered no and no access code is given, so only a value the expression
    // accepts exactly as it stands passes.
    QString value() const override { return value_; }
    void set_value(const QString& text) override { value_ = text; }
    void refuse() override {}
    bool clamp_question() override { return false; }
    bool access_code_given() override { return false; }

  private:
    QString value_;
};
} // namespace

QString list_folder(const Session& s, const QString& name, const QString& created) {
    const QDir user(s.services.user_folder);
    // An existing folder whose name matches in any case is used as found. Only when there is none
    // is created made, with its own spelling.
    for (const QString& entry : user.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return user.filePath(entry);
    user.mkpath(created);
    return user.filePath(created);
}

QString list_file(const Session& s, const QString& folder, const QString& name) {
    const QString relative = folder + u'/' + name;
    // The user folder is tried before the program folder, so a user's copy is found in place of a
    // shipped one. An empty base is skipped.
    for (const QString& base : {s.services.user_folder, s.services.program_folder}) {
        if (base.isEmpty()) continue;
        const QString path = find_file_ci(base, relative);
        if (QFileInfo(path).isFile()) return path;
    }
    // When neither folder holds the file, the path in the user folder is returned anyway.
    return find_file_ci(s.services.user_folder, relative);
}

QString field_after_first(const QString& line, int from) {
    const qsizetype p1 = line.indexOf(u';');
    if (p1 < 0) return {};
    // Example: "2;45;name" with from 3 gives p1 = 1, a search from 2 finds the ';' at 4, and the
    // result is "45". With no second ';', everything after the first one is returned.
    const qsizetype p2 = line.indexOf(u';', std::max<qsizetype>(from - 1, p1 + 1));
    return p2 < 0 ? line.mid(p1 + 1) : line.mid(p1 + 1, p2 - p1 - 1);
}

ListRead read_list(ListKind kind, const QStringList& lines) {
    ListRead read;
    const bool brake = kind == ListKind::Brake;
    const qsizetype data_lines = lines.size() - 1;
    if (data_lines > 28) {
        read.bad_line = 30;
        return read;
    }
    // The header of either writer (the brake dialog's ends with ";").
    const QString header = lines.value(0);
    if (lines.isEmpty() || (header != kListHeader && header != kListHeader + u';')) {
        read.bad_line = 1;
        return read;
    }
    // Each line names its CV in the writers' order: CV97 down to CV70, or CV48, 52, 53 and 54.
    const int expected = brake ? 4 : 28;
    for (int k = 1; k <= std::min<qsizetype>(data_lines, expected); ++k) {
        const QString& line = lines[k];
        const int cv = brake ? kBrakeCvs[k - 1] : kSpeedCvs[k - 1];
        QString text;
        if (brake) {
            text = line.section(u';', 1, 1);
        } else {
            // Speed lines take the field just before the last ';', so "97;45;Name" gives "45".
            // Brake lines take the second field instead.
            const qsizetype last = line.lastIndexOf(u';');
            const qsizetype before = last > 0 ? line.lastIndexOf(u';', last - 1) : -1;
            if (before >= 0) text = line.mid(before + 1, last - before - 1);
        }
        // Only plain digits count. A sign, a space or a decimal point rejects the line even if
        // whole_value could read it.
        const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
        const auto value = whole_value<int>(text);
        if (line.section(u';', 0, 0) != QString::number(cv) || !digits || !value ||
            has_control_character(line)) {
            // Reported line numbers count the header, so data line k is line k + 1 of the file.
            read.bad_line = k + 1;
            return read;
        }
        read.entries.push_back({cv, *value, k + 1});
    }
    // A list that ends early was cut short.
    if (data_lines < expected) read.bad_line = static_cast<int>(lines.size()) + 1;
    return read;
}

bool list_value_allowed(const Session& s, int cv, int value) {
    // Values outside one byte are refused before the expression in column 13 is consulted. An
    // empty expression allows any byte.
    if (value < 0 || value > 255) return false;
    const QString& expression = s.cv_table.cell(cv, 13);
    if (expression.trimmed().isEmpty()) return true;
    LimitInput in;
    in.expression = expression;
    in.shown_cv = cv;
    in.current_cv = cv;
    in.decoder_type = s.link.decoder_type;
    in.firmware_sublevel = s.decoder.firmware_sublevel;
    in.firmware_number = s.decoder.firmware_number;
    in.current_value = s.cv_table.cell(cv, 2);
    SilentLimit field(QString::number(value));
    // Accepted alone is not enough: a check that changed the value, such as a clamp, also refuses
    // it.
    return check_limit(in, field).result == LimitResult::Accepted && field.value() == QString::number(value);
}

int stage_list_values(Session& s, ListKind kind, const std::vector<ListEntry>& entries, bool listed_only) {
    const QStringList before = s.main_list.stringList();
    QStringList copy = before;
    int marked = 0;
    for (const ListEntry& e : entries) {
        const bool step = kind == ListKind::Speed && e.cv >= 70 && e.cv <= 97;
        // A speed step shown only in the step table (an opened list groups CV70 to CV97) is listed.
        if (listed_only && cv_line_index(copy, e.cv) < 0 && !(step && step_line_index(s, copy, 98 - e.cv)))
            continue;
        // A decoder value that cannot be read counts as -1, so any list value for that CV then
        // waits to be written.
        const int current = clamped_whole<int>(typed_number(s.cv_table.cell(e.cv, 2)).value_or(-1));
        // A value equal to the decoder's withdraws whatever waited for the CV.
        const bool waits = e.value != current;
        const QString v = waits ? QString::number(e.value) : QString();
        // Column 15 holds the waiting value, and empty text clears it.
        s.cv_table.set(e.cv, 15, v);
        mark_waiting_value(s, copy, e.cv, v);
        if (waits) ++marked;
    }
    // Write-all keeps its mode: a list waiting to be written back is written after these values.
    if (copy != before) s.main_list.setStringList(copy);
    return marked;
}

QStringList list_file_lines(const Session& s, ListKind kind) {
    QStringList lines{kListHeader};
    const auto add = [&](int cv) {
        // What the editors show: the value waiting to be written, else the decoder's.
        const QString& waiting = s.cv_table.cell(cv, 15);
        const QString& value = waiting.isEmpty() ? s.cv_table.cell(cv, 2) : waiting;
        // Each line is column 1 of the table, the shown value and the name from the CV file,
        // joined by ';'. This is the three-field shape read_list parses.
        lines << s.cv_table.cell(cv, 1) + u';' + value + u';' + cv_name(s, cv);
    };
    if (kind == ListKind::Brake)
        for (int cv : kBrakeCvs)
            add(cv);
    else
        for (int cv : kSpeedCvs)
            add(cv);
    return lines;
}

QStringList brake_dialog_lines(const Session& s, const QStringList& values) {
    static const char* const texts[] = {
        "Bremswert wenn vom vorrausfahrenden Fahrzeug FAHRT empfangen wurde;",
        "Unterhalb dieser Fahrstufe wird schneller beschleunigt, oberhalb langsamer;",
        "Zeit in 5ms die zwischen jedem Hochschalten der Fahrstufe liegt, wenn die Fahrstufe unterhalb von "
        "CV 52 "
        "liegt;",
        "Zeit in 5ms die zwischen jedem Hochschalten der Fahrstufe liegt, wenn die Fahrstufe oberhalb von CV "
        "52 "
        "liegt"};
    QStringList lines{kListHeader + u';'};
    for (int i = 0; i < 4; ++i)
        lines << QString::number(kBrakeCvs[i]) + u';' + values.value(i) + u';' + QString::fromUtf8(texts[i]);
    const std::vector<QString>& buffer = s.files.line_buffer;
    if (buffer.at(56) == u"Ende CV") {
        for (std::size_t k = 56; k < buffer.size() && !buffer[k].isEmpty(); ++k)
            lines << buffer[k];
    } else {
        lines << QStringLiteral("Ende CV");
    }
    return lines;
}

namespace {
// Reads and stages a list; the number of values now waiting, nullopt when the list was refused
// (the user has been told why).
std::optional<int> take_list(Session& s, ListKind kind, const QString& path, LinkControls* controls) {
    Prompts& p = *s.services.prompts;
    const QString name = file_name(path);
    const bool speed = kind == ListKind::Speed;
    // The speed list's "not found" message ends in two line breaks. The brake list's later
    // failures begin with message 413 as a heading.
    if (!QFileInfo(path).isFile()) {
        p.message(s.message_text(1) + u' ' + name + u' ' + s.message_text(2) +
                  (speed ? kCrLf + kCrLf : QString()));
        return std::nullopt;
    }
    const TextReadResult file = read_text_lines(path);
    const QString failure_head = speed ? QString() : s.message_text(413) + kCrLf;
    if (!file.ok) {
        p.message(failure_head + s.message_text(1) + u' ' + name + u' ' + s.message_text(2));
        return std::nullopt;
    }
    ListRead read = read_list(kind, file.lines);
    // A last line without its line end: the file was cut short.
    if (!file.last_line_ended) read.bad_line = static_cast<int>(file.lines.size());
    if (read.bad_line) {
        p.message(failure_head + s.message_text(1) + u' ' + name + u' ' + s.message_text(650) + u' ' +
                  QString::number(*read.bad_line));
        return std::nullopt;
    }
    // Every value is checked before any is staged, so one refused value leaves the session
    // unchanged.
    for (const ListEntry& e : read.entries)
        if (!list_value_allowed(s, e.cv, e.value)) {
            p.message(failure_head + s.message_text(kListValueRefusedText) + u' ' + name + u' ' +
                      QString::number(e.line) + kCrLf + file.lines[e.line - 1]);
            return std::nullopt;
        }
    s.flags.list_rebuilding = true;
    const int marked = stage_list_values(s, kind, read.entries);
    s.flags.list_rebuilding = false;
    if (controls) {
        // The program-id and CV-line captions are cleared and hidden only when something now
        // waits. The single-save button is disabled and write-all's caption refreshed in every
        // case.
        if (marked > 0)
            for (const char* label : {"Programm_Kennung", "CV_Zeile"}) {
                controls->set_caption(QString::fromLatin1(label), QString());
                controls->set_visible(QString::fromLatin1(label), false);
            }
        controls->set_enabled(QStringLiteral("Einzelne_speichern"), false);
        controls->set_caption(QStringLiteral("Alle_speichern"), write_all_caption(s));
    }
    return marked;
}

// "Taken over" only when something now waits to be written.
void report_taken(Session& s, int marked) {
    s.services.prompts->message(s.message_text(marked > 0 ? 189 : kNothingTakenText));
}

// The speed-step list, then the brake list, with one message for both.
void load_list_pair(Session& s, const QString& speed_path, const QString& brake_path,
                    LinkControls* controls) {
    const std::optional<int> speed = take_list(s, ListKind::Speed, speed_path, controls);
    const std::optional<int> brake = take_list(s, ListKind::Brake, brake_path, controls);
    // The brake list loads whether or not the speed list did. One message follows when either was
    // taken, with the two counts summed; two refusals give only their own messages.
    if (speed || brake) report_taken(s, speed.value_or(0) + brake.value_or(0));
}
} // namespace

bool load_list(Session& s, ListKind kind, const QString& path, LinkControls* controls) {
    const std::optional<int> marked = take_list(s, kind, path, controls);
    if (!marked) return false;
    // While writing is busy the count is not reported, though the return value still says the list
    // was taken.
    if (!s.flags.writing_busy) report_taken(s, *marked);
    return true;
}

namespace {
// Whether a list saved at path would be loaded in place of a list of its name that the program
// ships in folder: the loaders look in the user's list folder first.
bool stands_in_for_shipped(const Session& s, const QString& folder, const QString& path) {
    if (s.services.user_folder.isEmpty() || s.services.program_folder.isEmpty()) return false;
    const QString shipped = find_file_ci(s.services.program_folder, folder + u'/' + file_name(path));
    if (!QFileInfo(shipped).isFile()) return false;
    const QFileInfo user_lists(find_file_ci(s.services.user_folder, folder));
    // Only true when path's folder is the user's list folder itself, as QFileInfo compares them.
    return QFileInfo(QFileInfo(path).absolutePath()) == user_lists;
}
} // namespace

bool confirm_list_save(const Session& s, const QString& folder, const QString& path) {
    const QString head = s.message_text(1) + u' ' + file_name(path) + u' ';
    QString question;
    // An existing file asks whether to overwrite it. A new file asks only when it would stand in
    // for a shipped list; otherwise there is no question. Any answer but Yes declines.
    if (QFileInfo::exists(path))
        question = head + s.message_text(112) + kCrLf + kCrLf + s.message_text(113);
    else if (stands_in_for_shipped(s, folder, path))
        question = head + s.message_text(kShippedListText);
    else
        return true;
    return s.services.prompts->message(question, Buttons::YesNo, Icon::None, {}, 2) == Answer::Yes;
}

bool save_speed_brake_lists(Session& s, const QString& speed_path, const QString& brake_path) {
    Prompts& p = *s.services.prompts;
    // Both questions come before any write, and declining the first skips the second.
    if (!confirm_list_save(s, kSpeedFolder, speed_path) || !confirm_list_save(s, kBrakeFolder, brake_path))
        return false;
    // Both lists or neither: the brake list's old content comes back when the speed list fails.
    QFile old(brake_path);
    // A brake file that cannot be opened counts as absent, so it is removed again if the speed
    // write fails.
    const bool had_brake = old.open(QIODevice::ReadOnly);
    const QByteArray old_bytes = had_brake ? old.readAll() : QByteArray();
    old.close();
    const auto failed = [&](const QString& path, const QString& error) {
        p.message(s.message_text(kListSaveFailedText) + u' ' + file_name(path) + kCrLf + error);
        return false;
    };
    // The brake list is written first, so only it ever needs undoing. A failed brake write leaves
    // the speed file untouched.
    const TextWriteResult brake = write_text_lines(brake_path, list_file_lines(s, ListKind::Brake));
    if (!brake.ok) return failed(brake_path, brake.error);
    const TextWriteResult steps = write_text_lines(speed_path, list_file_lines(s, ListKind::Speed));
    if (!steps.ok) {
        if (had_brake)
            write_bytes_atomic(brake_path, old_bytes);
        else
            QFile::remove(brake_path);
        return failed(speed_path, steps.error);
    }
    p.message(s.message_text(190) + kCrLf + file_name(speed_path) + kCrLf + file_name(brake_path) + kCrLf);
    return true;
}

namespace {
bool guard_load(Session& s) {
    if (has_data(s)) return true;
    s.services.prompts->message(s.message_text(24) + kCrLf + kCrLf + s.message_text(25));
    return false;
}

bool guard_save(Session& s) {
    if (has_data(s)) return true;
    s.services.prompts->message(s.message_text(79) + kCrLf + kCrLf + s.message_text(78));
    return false;
}

FileDialogRequest list_dialog(const Session& s, int title, const QString& folder, const QString& pattern) {
    // The request carries the title text, the start folder and the same pattern twice.
    return {s.message_text(title), folder, pattern, pattern};
}
} // namespace

void load_preset_lists(Session& s, int drive, LinkControls* controls) {
    if (!guard_load(s)) return;
    // drive is 0-based here, 0 to 4 as the menu wiring passes it.
    const DrivePreset& d = kDrivePresets[drive];
    // The paths are stored in the session before loading, even when the files turn out to be
    // missing.
    s.speed.speed_list_path = list_file(s, kSpeedFolder, QString::fromLatin1(d.speed_list));
    s.speed.brake_list_path = list_file(s, kBrakeFolder, QString::fromLatin1(d.brake_list));
    load_list_pair(s, s.speed.speed_list_path, s.speed.brake_list_path, controls);
}

void save_preset_lists(Session& s, int drive) {
    if (!guard_save(s)) return;
    const DrivePreset& d = kDrivePresets[drive];
    // Saved presets go into the user's list folders, which are created when missing, and never
    // into the program folder.
    s.speed.speed_list_path =
        list_folder(s, kSpeedFolder, QStringLiteral("FS_Listen")) + u'/' + QString::fromLatin1(d.speed_list);
    s.speed.brake_list_path =
        list_folder(s, kBrakeFolder, QStringLiteral("ABS_Listen")) + u'/' + QString::fromLatin1(d.brake_list);
    save_speed_brake_lists(s, s.speed.speed_list_path, s.speed.brake_list_path);
}

void mnu_Eg_EigenFz_Click(Session& s, LinkControls* controls) {
    if (!guard_load(s)) return;
    Prompts& p = *s.services.prompts;
    const auto speed = p.open_file(list_dialog(
        s, 302, list_folder(s, kSpeedFolder, QStringLiteral("FS_Listen")), QStringLiteral("*.fcr")));
    if (!speed || speed->isEmpty()) {
        p.message(s.message_text(29));
        return;
    }
    const auto brake = p.open_file(list_dialog(
        s, 440, list_folder(s, kBrakeFolder, QStringLiteral("ABS_Listen")), QStringLiteral("*.bcr")));
    if (!brake || brake->isEmpty()) {
        p.message(s.message_text(29));
        return;
    }
    // A chosen file whose name matches any preset list, compared case-sensitively, is refused
    // before anything is stored.
    for (const DrivePreset& d : kDrivePresets)
        for (const auto& [path, preset] : {std::pair{*speed, d.speed_list}, std::pair{*brake, d.brake_list}})
            if (file_name(path) == QString::fromLatin1(preset)) {
                p.message(file_name(path) + kCrLf + s.message_text(26) + kCrLf + kCrLf + s.message_text(27));
                return;
            }
    s.speed.speed_list_path = *speed;
    s.speed.brake_list_path = *brake;
    load_list_pair(s, *speed, *brake, controls);
}

void mnu_Sg_EigenFz_Click(Session& s) {
    if (!guard_save(s)) return;
    Prompts& p = *s.services.prompts;
    // The speed file is asked for first, and cancelling that dialog ends without asking for the
    // brake file.
    const auto speed = p.save_file(list_dialog(
        s, 302, list_folder(s, kSpeedFolder, QStringLiteral("FS_Listen")), QStringLiteral("*.fcr")));
    if (!speed || speed->isEmpty()) {
        p.message(s.message_text(284));
        return;
    }
    const auto brake = p.save_file(list_dialog(
        s, 440, list_folder(s, kBrakeFolder, QStringLiteral("ABS_Listen")), QStringLiteral("*.bcr")));
    if (!brake || brake->isEmpty()) {
        p.message(s.message_text(285));
        return;
    }
    s.speed.speed_list_path = *speed;
    s.speed.brake_list_path = *brake;
    save_speed_brake_lists(s, *speed, *brake);
}

} // namespace velmor
