/*
 * Runs File > Open, Save and Save as of the main window for saved vehicle lists, using the
 * session's CV table, list files and decoder key as shared state. Save first checks that there is
 * something to save and that waiting values are settled. It then keeps the current file path only
 * when the list still belongs to the shown decoder, otherwise asks for a name, and writes the text
 * built by vehicle_list_text. Open may hand over to reading the decoder instead, then reads and
 * checks the chosen file before anything of it is committed. Once committed, it loads the type's
 * explanations and lists the opened list, offering module corrections. install_lists connects the
 * three menu actions and registers the Change_CV_Listen dialog factory.
 */
#include "saved_lists.h"

#include "change_cv_listen.h"
#include "opened_list_display.h"
#include "vehicle_list_file.h"

#include "cvtable/detail_display.h"
#include "editing/cv_editor.h"
#include "editing/write_rules.h"
#include "frame/cv_list_format.h"
#include "frame/explanation_format.h"
#include "frame/hauptform.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/text_file.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kPattern = QStringLiteral("*.vmr");
} // namespace

// The user folder is resolved from the program's command-line arguments; mkpath does nothing when
// the folder already exists.
QString vehicle_list_folder() {
    const QString user = resolve_user_folder(QCoreApplication::arguments());
    const QString folder = find_file_ci(user, QStringLiteral("CV_listen"));
    QDir().mkpath(folder);
    return folder;
}

QString list_caption_title(const QString& path) {
    // The file's name: a "." in a folder name must not make the folders part of the title.
    return QFileInfo(path).fileName();
}

std::optional<VehicleList> read_saved_list(const Session& s, const QString& path) {
    auto refuse = [&s](const QString& text) {
        if (Prompts* p = s.services.prompts) p->message(text);
        return std::nullopt;
    };
    // The file name is matched within its folder by find_file_ci, so a path typed in another
    // letter case still finds the file.
    const TextReadResult file =
        read_text_lines(find_file_ci(QFileInfo(path).absolutePath(), QFileInfo(path).fileName()));
    if (!file.ok) return refuse(cannot_open_text(s.texts.var_texts, path));
    VehicleListRead read = parse_vehicle_list(file.lines, file.last_line_ended);
    // read.line is the file line where parsing stopped, so the damaged-file message names it.
    if (!read.ok()) return refuse(damaged_file_text(s.texts.var_texts, path, read.line));
    return std::move(read.list);
}

SavedLists::SavedLists(Hauptform& form) : QObject(&form), form_(form), s_(form.session()) {}

void SavedLists::message(const QString& text) {
    if (Prompts* p = s_.services.prompts) p->message(text);
}

bool SavedLists::nothing_to_save() {
    // An empty first cell of the CV table counts as no list at all; the user gets messages 77 and
    // 78 and nothing is saved.
    if (!s_.cv_table.cell(1, 1).isEmpty()) return false;
    message(s_.message_text(77) + kCrLf + kCrLf + s_.message_text(78));
    return true;
}

void SavedLists::mnu_save_Click() {
    if (nothing_to_save()) return;
    // Writing the waiting values reads the decoder again, which forgets the list's file.
    QString current = s_.files.list_file_path;
    // Copied before settling, so the comparison below still sees the decoder the list was shown
    // for before any write-back replaced it.
    const DecoderKey list_decoder = s_.writing.shown_decoder;
    if (!unwritten_values_settled()) return;
    // The list's file takes its own decoder's data only: where that read shows another decoder, the
    // user names the file.
    const DecoderKey& shown = s_.writing.shown_decoder;
    // Type replies count only when both are present: "A" against "B" clears the path and asks for
    // a name, while "A" against an empty reply leaves the decision to same_decoder.
    if (!same_decoder(list_decoder, shown) ||
        (!list_decoder.type_reply.isEmpty() && !shown.type_reply.isEmpty() &&
         list_decoder.type_reply != shown.type_reply))
        current.clear();
    if (current.isEmpty())
        save_as();
    else
        save_data(current);
}

void SavedLists::mnu_save_as_Click() {
    if (nothing_to_save() || !unwritten_values_settled()) return;
    save_as();
}

void SavedLists::save_as() {
    Prompts* p = s_.services.prompts;
    // Without prompt services the path stays empty and the save ends silently, as on cancel.
    const auto path = p ? p->save_file({QString(), vehicle_list_folder(), kPattern, kPattern}) : std::nullopt;
    if (!path) return; // cancelled: nothing to say
    // A name that is just the filter pattern, typed as "*.vmr" on its own or in a folder, is
    // refused with message 223.
    if (path->isEmpty() || *path == kPattern || QFileInfo(*path).fileName() == kPattern) {
        message(s_.message_text(223));
        return;
    }
    save_data(*path);
}

// The list file holds the decoder's values only: values still waiting are written first, left
// out knowingly, or the save is cancelled.
bool SavedLists::unwritten_values_settled() {
    Session& s = s_;
    if (!has_unwritten_values(s)) return true;
    Prompts* p = s.services.prompts;
    if (!p) return false;
    const QString question =
        s.message_text(641) + kCrLf + s.message_text(998) + kCrLf + kCrLf + s.message_text(999);
    // Cancel and any other answer, including a closed box, end the save.
    switch (p->message(question, Buttons::YesNoCancel, Icon::None, kAppTitle)) {
    case Answer::Yes: {
        // Saved only when everything was written; otherwise the values stay for another try, and
        // the user learns that the list was not saved.
        CvEditor* editor = form_.findChild<CvEditor*>();
        // A missing editor counts as a failed write: message 769 is shown and the list is not
        // saved.
        if (editor && editor->Alle_speichern_Click() && !has_unwritten_values(s)) return true;
        message(s.message_text(769));
        return false;
    }
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool SavedLists::save_data(const QString& path) {
    Session& s = s_;
    if (path.isEmpty()) return false;
    if (QFileInfo::exists(path)) {
        Prompts* p = s.services.prompts;
        const QString question = s.message_text(1) + u' ' + QFileInfo(path).fileName() + u' ' +
                                 s.message_text(112) + kCrLf + kCrLf + s.message_text(113);
        // Without prompt services an existing file is never overwritten.
        if (!p || p->message(question, Buttons::YesNo, Icon::None, QString(), 2) != Answer::Yes) return false;
    }
    const VehicleListText text = vehicle_list_text(s.cv_table, s.files, vehicle_list_save(s));
    const TextWriteResult written = write_text_lines(path, text.lines);
    if (!written.ok) {
        message(s.message_text(688) + kCrLf + path + kCrLf + written.error);
        return false;
    }
    // Only a file that was written becomes the current one.
    s.files.list_file_path = path;
    form_.setWindowTitle(QStringLiteral(" [ ") + list_caption_title(path) + QStringLiteral(" ]"));
    // The header entry is updated so the next save starts from the header just written; the stamp
    // exists only when a new footer was built.
    s.files.line_buffer[1] = text.header;
    if (text.stamp) s.identity.identity_stamp = *text.stamp;
    return true;
}

void SavedLists::mnu_open_Click() {
    Session& s = s_;
    Prompts* p = s.services.prompts;
    if (!p) return;
    // Nothing read yet: the user may read the decoder instead (and open the list afterwards).
    const bool guarded = no_decoder_yet(s);
    // The flag is raised only around this call and lowered again before anything else runs.
    s.flags.skip_list_warning = true;
    const bool read_instead = read_decoder_instead(s);
    s.flags.skip_list_warning = false;
    if (read_instead) return;
    // When no decoder had been read, the row-count question below is skipped, since there is no
    // decoder to compare with.
    const bool declined = guarded;
    form_.Enter_Taste->setVisible(false);
    form_.Timer2->stop();

    const auto path = p->open_file({QString(), vehicle_list_folder(), kPattern, kPattern});
    if (!path) return; // cancelled: nothing to say
    if (path->isEmpty() || *path == kPattern) {
        message(s.message_text(223));
        return;
    }
    const std::optional<VehicleList> list = read_saved_list(s, *path);
    if (!list) return;
    // A decoder of type 80 accepts only lists that carry the module mark; any other file is
    // refused with message 36.
    if (s.link.decoder_type == 80 && !holds_module_mark(list->lines)) {
        message(*path + kCrLf + kCrLf + s.message_text(36));
        return;
    }
    // A footer list whose row count differs from the current template asks first; answering Yes
    // cancels the open.
    if (list->footer && !declined && list->row_count != s.files.line_count) {
        if (p->message(s.message_text(37) + kCrLf + s.message_text(38), Buttons::YesNo) == Answer::Yes)
            return;
    }

    // Nothing of the list is taken before it was read whole and accepted.
    const int waiting = static_cast<int>(waiting_values(s.cv_table).size());
    commit_vehicle_list(s, *list);
    s.files.list_file_path = *path;
    form_.setWindowTitle(QStringLiteral(" [ ") + list_caption_title(*path) + QStringLiteral(" ]"));
    show_explanations();
    list_opened();
    tell_dropped_waiting(s, waiting);
}

void SavedLists::show_explanations() {
    Session& s = s_;
    // The file depends on chip code, decoder type, language, firmware and line count; with none,
    // only the details are refreshed.
    const auto name =
        opened_list_explanation_file(s.identity.chip_code, s.link.decoder_type, s.settings.language,
                                     s.decoder.firmware_number, s.files.line_count);
    if (name) {
        const QString path = data_file_path(s.services.program_folder, *name);
        const ExplanationReadResult r = read_explanation_file(path, s.explanation_table);
        // An unopenable file and a malformed one get separate messages, the latter with the faulty
        // line.
        if (r.error == ExplanationReadError::NotOpened)
            message(cannot_open_text(s.texts.var_texts, path));
        else if (!r.ok())
            message(damaged_file_text(s.texts.var_texts, path, r.line));
    }
    show_loaded_details(form_, true);
}

void SavedLists::apply_opened_settings() {
    Session& s = s_;
    // Actions are looked up by object name; any that the form lacks are skipped.
    auto act = [this](const char* name) { return form_.action(QLatin1String(name)); };
    for (const char* m : {"mnu_fahrstufen", "mnu_save", "mnu_save_as"})
        if (QAction* a = act(m)) a->setEnabled(true);
    for (const char* m : {"mnu_suchen", "mnu_index", "mnu_suchen_generell", "mnu_vergleichen"})
        if (QAction* a = act(m)) a->setVisible(true);
    form_.CV_Nummer->setVisible(true);
    // The write-all button now writes the opened list back to the decoder.
    s.writing.write_all_mode = WriteAllMode::WriteBack;
    form_.Alle_speichern->setText(write_all_caption(s));
    form_.Alle_speichern->setEnabled(true);
    form_.Einzelne_speichern->setEnabled(true);
}

void SavedLists::list_opened() {
    Session& s = s_;
    // Repeats until no correction changes CV40 or CV41, so the listing always shows the corrected
    // values.
    for (;;) {
        for (QLabel* l : {form_.Programm_Kennung, form_.CV_Zeile}) {
            l->setText(QString());
            l->setVisible(false);
        }
        const OpenedListing listing = list_opened_list(s);
        apply_listing_ui(form_, listing.ui);
        apply_opened_settings();
        if (!listing.module) {
            // The digit is read at the 19th character of the first firmware-version line, searched
            // from the line-count entry on; below 4 the Firmware menu is hidden.
            const auto digit = firmware_version_digit(s.files.line_buffer, s.files.line_count);
            if (digit && *digit < 4)
                if (QAction* a = form_.action(QStringLiteral("mnu_Firmware"))) {
                    a->setEnabled(false);
                    a->setVisible(false);
                }
            form_.unsetCursor();
            return;
        }
        // A module list's turnout type needs CV40 and CV41 in its range: offer the corrections.
        const auto range = turnout_range(s.cv_table.cell(39, 2));
        if (!range) return;
        auto inside = [&range](int v) { return v >= range->low && v <= range->high; };
        bool restart = false;
        for (int cv : {40, 41}) {
            // -1 stands for a missing or non-numeric value.
            const int value = static_cast<int>(number_value(s.cv_table.cell(cv, 2)).value_or(-1));
            int& correction = cv == 40 ? s.results.cv40_correction : s.results.cv41_correction;
            // With range 10..20, a value of 5 and a stored correction of 15, the dialog is skipped
            // because the correction already lies inside.
            if (inside(value) || inside(correction)) continue;
            s.results.correction_changed = false;
            if (cv == 40)
                show_korrektur40(s);
            else
                show_korrektur41(s);
            // Only one CV is corrected per pass: the new value is written into column 2, the list
            // is rebuilt, and the other CV is checked on the next pass.
            if (s.results.correction_changed) {
                s.cv_table.set(cv, 2, QString::number(correction));
                restart = true;
                break;
            }
        }
        if (!restart) return;
    }
}

SavedLists* install_lists(Hauptform& form) {
    auto* lists = new SavedLists(form);
    // Each entry pairs a menu action's object name with its slot; actions the form does not have
    // stay unconnected.
    const std::pair<const char*, void (SavedLists::*)()> handlers[] = {
        {"mnu_open", &SavedLists::mnu_open_Click},
        {"mnu_save", &SavedLists::mnu_save_Click},
        {"mnu_save_as", &SavedLists::mnu_save_as_Click},
    };
    for (const auto& [name, handler] : handlers)
        if (QAction* a = form.action(QLatin1String(name)))
            QObject::connect(a, &QAction::triggered, lists, handler);
    // Every dialog the factory creates shares this one names object, so the names outlive each
    // dialog.
    auto names = std::make_shared<Change_CV_Listen::SavedListNames>();
    form.session().dialogs.add(QStringLiteral("Change_CV_Listen"),
                               [names](Session& s) { return std::make_unique<Change_CV_Listen>(s, *names); });
    return lists;
}

} // namespace velmor
