/*
 * Shows dump rows in a fixed-size dialog with buttons to save them as an Intel HEX file or close.
 * Both save buttons go through save, which asks the may_save hook, picks the folder, runs the file
 * dialog and, for the ATMEL folder, stores the chosen folder in the settings. save_image_hex then
 * asks before overwriting and writes the rows through hex_file_lines. Subclasses fill the list
 * with show_rows.
 */
#include "dump_dialog.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "tools/memory_image.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>

namespace velmor {

namespace {
const QString kPattern = QStringLiteral("*.hex");
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

DumpDialog::DumpDialog(Session& session, const char* form, int title_caption, int own_folder_caption,
                       QString folder, QWidget* parent)
    : QDialog(parent), session_(session), folder_(std::move(folder)) {
    setObjectName(QLatin1String(form));
    setWindowTitle(session.caption_text(title_caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    List1 = new QListWidget(this);
    // Positions and sizes are given in twips, the unit setFixedSize converts with twips().
    place(List1, "List1", 120, 120, 4200, 5160);
    // A fixed-pitch font keeps the hex columns aligned; only its point size follows the design
    // font.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(design_font().pointSize());
    List1->setFont(fixed);
    Command1 = new QPushButton(session.caption_text(own_folder_caption), this);
    place(Command1, "Command1", 4440, 120, 2760, 375);
    Command3 = new QPushButton(session.caption_text(996), this);
    place(Command3, "Command3", 4440, 600, 2760, 375);
    Command2 = new QPushButton(session.caption_text(997), this);
    place(Command2, "Command2", 4440, 4905, 2760, 375);
    setFixedSize(twips(7320), twips(5400));
    connect(Command1, &QPushButton::clicked, this, &DumpDialog::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &DumpDialog::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &DumpDialog::Command2_Click);
}

void DumpDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Command1->setFocus();
}

void DumpDialog::show_rows(const QStringList& rows) {
    List1->clear();
    List1->addItems(rows);
}

QStringList DumpDialog::rows() const {
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

void DumpDialog::Command1_Click() {
    save(false);
}

void DumpDialog::Command3_Click() {
    save(true);
}

void DumpDialog::save(bool into_atmel_folder) {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    // Without a prompts service no file dialog can run, so nothing happens.
    if (!p || !may_save()) return;
    FileDialogRequest request;
    request.file_name = kPattern;
    request.filter = kPattern; // a typed name without an ending gets ".hex"
    if (into_atmel_folder) {
        request.folder = s.settings.atmel_path;
    } else {
        const QString user =
            s.services.user_folder.isEmpty() ? resolve_user_folder({}) : s.services.user_folder;
        request.folder = user + u'/' + folder_;
        QDir().mkpath(request.folder);
    }
    const std::optional<QString> chosen = p->save_file(request);
    if (!chosen) return; // cancelled: nothing to say
    // An empty name or the bare pattern "*.hex" is refused with message 223 and nothing is
    // written.
    if (chosen->isEmpty() || QFileInfo(*chosen).fileName() == kPattern) {
        p->message(s.message_text(223));
        return;
    }
    if (into_atmel_folder) {
        // The chosen file's folder, with a trailing slash, is stored both in the settings store
        // and the session so the next ATMEL save opens there.
        const QString folder = QFileInfo(*chosen).absolutePath() + u'/';
        if (s.services.settings)
            s.services.settings->save_setting(kAppTitle, QStringLiteral("Parameter"),
                                              QStringLiteral("ATMELpath"), folder);
        s.settings.atmel_path = folder;
    }
    save_image_hex(*chosen);
}

void DumpDialog::save_image_hex(const QString& path) {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    const QString name = QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral(" [ ") + name + QStringLiteral(" ]"));
    if (QFileInfo::exists(path)) {
        const QString question = s.message_text(1) + u' ' + name + u' ' + s.message_text(112) + kCrLf +
                                 kCrLf + s.message_text(113);
        // Only a Yes answer goes on to overwrite; any other answer leaves the file as it was.
        if (p->message(question, Buttons::YesNo, Icon::None, {}, 2) != Answer::Yes) return;
    }
    const QStringList all = rows();
    // The last record number follows from the row count; hex_file_lines pairs rows into 16-byte
    // records.
    const TextWriteResult w = write_text_lines(path, hex_file_lines(all, last_hex_record(int(all.size()))));
    // A failed write is reported with the full path and the writer's error text.
    if (!w.ok) p->message(s.message_text(1) + u' ' + path + kCrLf + kCrLf + w.error);
}

} // namespace velmor
