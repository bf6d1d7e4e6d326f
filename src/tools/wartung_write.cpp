/*
 * Writes one maintenance entry to the decoder. A double-clicked entry text gives its first two
 * characters as the code; a protected code needs the maintenance password and then opens a text
 * field of up to six characters. Command1 sends the entry with the date given at construction
 * through the programmer link. It then waits two seconds, reads all CVs again and closes.
 */
#include "wartung_write.h"

#include "frame/form_geometry.h"
#include "frame/secret_settings.h"
#include "frame/session.h"
#include "link/frames.h"
#include "link/programmer_link.h"
#include "platform/prompts.h"
#include "platform/waits.h"
#include "tools/maintenance_log.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace velmor {

namespace {
constexpr int kPasswordTries = 4;
constexpr int kEntryTextLength = 6;
} // namespace

WartungWrite::WartungWrite(Session& session, QDate today, QWidget* parent)
    : QDialog(parent), session_(session), today_(today) {
    setObjectName(QStringLiteral("WartungWrite"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 120, 5400, 3600);
    Label1 = new QLabel(this);
    place(Label1, "Label1", 120, 3840, 5400, 255);
    Text1 = new QLineEdit(this);
    place(Text1, "Text1", 120, 4200, 1560, 315);
    Label3 = new QLabel(this);
    place(Label3, "Label3", 1800, 4230, 3720, 255);
    Label2 = new QLabel(this);
    place(Label2, "Label2", 120, 4650, 5400, 255);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 5640, 120, 1680, 375);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 5640, 600, 1680, 375);
    Command3 = new QPushButton(this);
    place(Command3, "Command3", 5640, 1080, 1680, 375);
    setFixedSize(twips(7440), twips(5040));
    Text1->setEnabled(false);
    Label3->hide();
    Label2->hide();
    Command3->hide();
    connect(List1, &QListWidget::itemDoubleClicked, this, &WartungWrite::List1_DblClick);
    connect(Command1, &QPushButton::clicked, this, &WartungWrite::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &WartungWrite::Command2_Click);
    Form_Load();
}

void WartungWrite::Form_Load() {
    const Session& s = session_;
    // While this is set, List1_DblClick ignores every call.
    form_loading_ = true;
    setWindowTitle(s.caption_text(825));
    Command1->setText(s.caption_text(826));
    Command2->setText(s.caption_text(827));
    Command3->setText(s.caption_text(982));
    Label2->setText(s.caption_text(828));
    Label3->setText(s.caption_text(998));
    // With no code Command1 refuses to write until an entry is chosen.
    maintenance_code.clear();
    Label1->clear();
    // The date shows as day.month.year, with two-digit day and month.
    Text1->setText(today_.toString(QStringLiteral("dd.MM.yyyy")));
    List1->clear();
    for (const int n : maintenance_entry_texts())
        List1->addItem(s.message_text(n));
    List1->setCurrentRow(0);
    form_loading_ = false;
}

bool WartungWrite::ask_password() {
    Prompts* p = session_.services.prompts;
    if (!p) return false;
    // A cancelled prompt uses up a try as well; after kPasswordTries wrong or cancelled answers
    // the result is false.
    for (int i = 0; i < kPasswordTries; ++i) {
        const auto answer = p->password_box(session_.message_text(720), session_.message_text(721));
        if (answer && secret_matches(session_.services.settings, Secret::MaintenancePassword, *answer))
            return true;
    }
    return false;
}

void WartungWrite::List1_DblClick() {
    if (form_loading_ || !List1->currentItem()) return;
    const QString entry = List1->currentItem()->text();
    Label1->setText(entry);
    // The code is the entry's first two characters, so an entry "07 Service" gives "07".
    maintenance_code = entry.left(2);
    // The layout is reset before the checks, so an unprotected code or a refused password leaves
    // it false and the text field unchanged.
    maintenance_layout = false;
    if (!is_protected_maintenance_code(maintenance_code)) return;
    if (!ask_password()) return;
    Text1->clear();
    Text1->setMaxLength(kEntryTextLength);
    Text1->setEnabled(true);
    Text1->setFocus();
    Label3->show();
    maintenance_layout = true;
}

void WartungWrite::Command1_Click() {
    Session& s = session_;
    Label3->hide();
    // Nothing has been double-clicked since the form was loaded.
    if (maintenance_code.isEmpty()) {
        if (Prompts* p = s.services.prompts) p->message(s.message_text(230), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const UnitCommand command(s);
    if (!command || !s.services.programmer_link) return;
    MaintenanceEntry entry;
    entry.entry = Label1->text();
    entry.text = Text1->text();
    entry.code = maintenance_code;
    entry.password_layout = maintenance_layout;
    entry.date = today_;
    // The link reports its own failures; the decoder is read again in any case, so the list
    // shows what the log now holds.
    (void)s.services.programmer_link->write_maintenance_entry(entry);
    Command1->hide();
    Command2->hide();
    Label2->show();
    wait_seconds(2.0);
    s.read_all_cvs();
    accept();
}

} // namespace velmor
