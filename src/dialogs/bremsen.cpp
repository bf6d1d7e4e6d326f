/*
 * Edits the brake CVs 48, 52, 53 and 54 in four boxes, refuses any value that is not a whole
 * number in its field's range, and writes all four to the decoder with 0.1 s between writes. The
 * boxes can be filled from the CV table's column 2, from fixed presets, from the shipped .bcr
 * lists or an own list, and saved as an own .bcr list. Field index i follows kBrakeFields (CV48,
 * CV52, CV53, CV54), and field() maps it to the boxes Text1..Text4, which show CV48, CV53, CV54
 * and CV52.
 */
#include "bremsen.h"

#include "speed_curves.h"
#include "speed_lists.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"
#include "platform/text_file.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The shipped list names; menu_L_Datei refuses any of them picked as an own file.
const char* const kPresetLists[] = {"Tarvo.bcr", "MQ_46.bcr",    "MQ_46_12.bcr", "MQ_46_24.bcr",
                                    "MQ_26.bcr", "MQ_26_12.bcr", "MQ_26_24.bcr"};
} // namespace

// One row per field in field() order; the string is what a refused box is given back, e.g. "142"
// for CV52. CV52's typed values round down, the others to the nearest whole number.
const std::array<BrakeField, 4> kBrakeFields = {{{48, 1, 255, 128, 127, "4", Rounding::Nearest},
                                                 {52, 96, 150, 132, 131, "142", Rounding::Down},
                                                 {53, 1, 255, 128, 129, "100", Rounding::Nearest},
                                                 {54, 1, 255, 128, 130, "200", Rounding::Nearest}}};

QStringList brake_dialog_preset_lists() {
    return {QStringLiteral("MQ_26.bcr"), QStringLiteral("MQ_46.bcr"), QStringLiteral("Tarvo.bcr")};
}

// Checks in order: a whole number under the field's rounding, not zero, inside the field's range;
// each refusal ends with two line breaks and the field's own text. Zero is tested before the
// range, so "0" gets text 126 rather than the range text.
std::optional<QString> brake_field_refusal(const Session& s, const BrakeField& f, const QString& text) {
    const auto v = typed_whole(text, f.rounding);
    const QString own = kCrLf + kCrLf + s.message_text(f.own_text);
    if (!v) return s.message_text(kNotANumberText) + own;
    if (*v == 0) return s.message_text(126) + own;
    if (*v < f.low || *v > f.high) return s.message_text(f.range_text) + own;
    return std::nullopt;
}

Bremsen::Bremsen(Session& session, QWidget* parent) : WritingDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Bremsen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    const auto action = [](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnu_datei = menu_bar->addMenu(QStringLiteral("Datei"));
    mnu_saveas = action(mnu_datei, "mnu_saveas", "Speichern unter...");
    mnu_datei->addSeparator();
    mun_load = mnu_datei->addMenu(QStringLiteral("Laden"));
    menu_L_Datei = action(mun_load, "menu_L_Datei", "Eigene Datei...");
    mnu_L_MQ26 = action(mun_load, "mnu_L_MQ26", "MQ-26 Getriebe");
    mnu_L_MQ46 = action(mun_load, "mnu_L_MQ46", "MQ-46 Getriebe");
    mnu_L_Tarvo = action(mun_load, "mnu_L_Tarvo", "Tarvo® Antrieb");
    mnu_default = menu_bar->addMenu(QStringLiteral("Grundeinstellungen"));
    mnu_aktuell = action(mnu_default, "mnu_aktuell", "Aktuelle Werte");
    mnu_MQ26 = action(mnu_default, "mnu_MQ26", "MQ-26 Getriebe");
    mnu_MQ46 = action(mnu_default, "mnu_MQ46", "MQ-46 Getriebe");
    mnu_Tarvo = action(mnu_default, "mnu_Tarvo", "Tarvo® Antrieb");
    // The body sits under the menu bar at its hinted height, so the fixed size is that height plus
    // the designed 2280.
    const int bar = menu_bar->sizeHint().height();
    menu_bar->setGeometry(0, 0, twips(5760), bar);

    auto* body = new QWidget(this);
    body->setGeometry(0, bar, twips(5760), twips(2280));
    const char* const labels[] = {"CV48:", "CV53:", "CV54:", "CV52:"};
    Text1 = new QLineEdit(body);
    Text2 = new QLineEdit(body);
    Text3 = new QLineEdit(body);
    Text4 = new QLineEdit(body);
    QLineEdit* const rows[] = {Text1, Text2, Text3, Text4};
    const char* const names[] = {"Text1", "Text2", "Text3", "Text4"};
    // Elements 0..3 stand for CV48, CV53, CV54, CV52; the rows show CV48, CV52, CV53, CV54.
    const int row_of[] = {0, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        // Rows are 480 apart: e.g. the CV52 label (i = 3) goes to row 1 at top 720.
        const int top = 240 + 480 * row_of[i];
        Label1[i] = new QLabel(QString::fromLatin1(labels[i]), body);
        place(Label1[i], QByteArray("Label1_" + QByteArray::number(i)).constData(), 240, top + 30, 720, 255);
        place(rows[i], names[i], 1080, top, 840, 315);
        Label2[i] = new QLabel(QStringLiteral("?"), body);
        place(Label2[i], QByteArray("Label2_" + QByteArray::number(i)).constData(), 2040, top + 30, 240, 255);
        Label2[i]->setCursor(Qt::WhatsThisCursor);
        // The "?" labels act as buttons through eventFilter, which shows the help for their CV.
        Label2[i]->installEventFilter(this);
    }
    OKButton = new QPushButton(QStringLiteral("CVs speichern"), body);
    place(OKButton, "OKButton", 2640, 240, 2880, 495);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), body);
    place(CancelButton, "CancelButton", 2640, 840, 2880, 495);
    // Neither button is auto-default, so Enter in a box does not press one.
    for (QPushButton* b : {OKButton, CancelButton})
        b->setAutoDefault(false);
    setFixedSize(twips(5760), bar + twips(2280));

    for (int i = 0; i < 4; ++i)
        connect(field(i), &QLineEdit::textChanged, this, [this, i] { field_change(i); });
    connect(mnu_saveas, &QAction::triggered, this, &Bremsen::mnu_saveas_Click);
    connect(menu_L_Datei, &QAction::triggered, this, &Bremsen::menu_L_Datei_Click);
    connect(mnu_L_MQ26, &QAction::triggered, this, [this] { load_preset_list(QStringLiteral("MQ_26.bcr")); });
    connect(mnu_L_MQ46, &QAction::triggered, this, [this] { load_preset_list(QStringLiteral("MQ_46.bcr")); });
    connect(mnu_L_Tarvo, &QAction::triggered, this,
            [this] { load_preset_list(QStringLiteral("Tarvo.bcr")); });
    connect(mnu_aktuell, &QAction::triggered, this, &Bremsen::mnu_aktuell_Click);
    // The four numbers are CV48, CV52, CV53 and CV54 in that order.
    connect(mnu_MQ26, &QAction::triggered, this, [this] { preset_values(67, 142, 50, 100); });
    connect(mnu_MQ46, &QAction::triggered, this, [this] { preset_values(67, 142, 50, 100); });
    connect(mnu_Tarvo, &QAction::triggered, this, [this] { preset_values(48, 142, 100, 200); });
    connect(OKButton, &QPushButton::clicked, this, &Bremsen::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Bremsen::CancelButton_Click);
    Form_Load();
}

QLineEdit* Bremsen::field(int i) const {
    QLineEdit* const by_cv[] = {Text1, Text4, Text2, Text3};
    return by_cv[i];
}

void Bremsen::Form_Load() {
    Session& s = session_;
    // The boxes start from the CV table; each set runs field_change, so a stored value that is
    // refused is reported and replaced by its fallback.
    mnu_aktuell_Click();
    const std::pair<QMenu*, int> menus[] = {{mnu_datei, 129}, {mun_load, 131}, {mnu_default, 136}};
    for (const auto& [menu, n] : menus)
        menu->setTitle(u' ' + s.menu_text(n));
    const std::pair<QAction*, int> actions[] = {{mnu_saveas, 130}, {menu_L_Datei, 132}, {mnu_L_MQ26, 133},
                                                {mnu_L_MQ46, 134}, {mnu_L_Tarvo, 135},  {mnu_aktuell, 137},
                                                {mnu_MQ26, 138},   {mnu_MQ46, 139},     {mnu_Tarvo, 140}};
    for (const auto& [a, n] : actions)
        a->setText(u' ' + s.menu_text(n));
    setWindowTitle(s.caption_text(52));
    OKButton->setText(s.caption_text(53));
    CancelButton->setText(s.caption_text(54));
}

void Bremsen::field_change(int i) {
    QLineEdit* f = field(i);
    // An emptied field is being retyped: it is refused only by OK.
    if (f->text().trimmed().isEmpty()) return;
    const auto refusal = brake_field_refusal(session_, kBrakeFields[i], f->text());
    if (!refusal) return;
    session_.services.prompts->message(*refusal);
    // Setting the fallback fires field_change again, this time with the fallback text.
    f->setText(QString::fromLatin1(kBrakeFields[i].fallback));
}

void Bremsen::set_fields(const std::array<QString, 4>& values) {
    // In the order CV48, CV53, CV54, CV52, each checked as it is set.
    for (int i : {0, 2, 3, 1})
        field(i)->setText(values[i]);
}

void Bremsen::preset_values(int cv48, int cv52, int cv53, int cv54) {
    set_fields({QString::number(cv48), QString::number(cv52), QString::number(cv53), QString::number(cv54)});
}

void Bremsen::mnu_aktuell_Click() {
    std::array<QString, 4> values;
    for (int i = 0; i < 4; ++i)
        values[i] = session_.cv_table.cell(kBrakeFields[i].cv, 2);
    set_fields(values);
}

bool Bremsen::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 4; ++i)
            if (watched == Label2[i]) {
                Label2_Click(i);
                return true;
            }
    return QDialog::eventFilter(watched, e);
}

void Bremsen::Label2_Click(int element) {
    Session& s = session_;
    // Help is a list of message texts joined by line breaks; element is the label's row index,
    // e.g. 2 is CV54, whose last line joins text 120 with the CV54 tail.
    const auto lines = [&s](std::initializer_list<int> numbers) {
        QStringList l;
        for (int n : numbers)
            l << s.message_text(n);
        return l;
    };
    QStringList text;
    switch (element) {
    case 0:
        text = lines({114, 115, 116});
        text << s.message_text(117) + s.message_text(kBrakeTail48Text);
        break;
    case 1:
        text = lines({118, 119, 116, 120});
        break;
    case 2:
        text = lines({121, 122, 116});
        text << s.message_text(120) + s.message_text(kBrakeTail54Text);
        break;
    case 3:
        text = lines({123, 124, 125});
        break;
    default:
        return;
    }
    s.services.prompts->message(text.join(kCrLf));
}

void Bremsen::read_lines(const QStringList& lines, int first) {
    for (qsizetype k = first; k < lines.size(); ++k) {
        // A line belongs to a box when its first two characters are that CV number, e.g. a line
        // starting "53" fills the CV53 box; a later line for the same CV overwrites it.
        const QString cv = lines[k].left(2);
        for (int i = 0; i < 4; ++i)
            if (cv == QString::number(kBrakeFields[i].cv)) field(i)->setText(field_after_first(lines[k], 4));
    }
}

void Bremsen::menu_L_Datei_Click() {
    Session& s = session_;
    Prompts& p = *s.services.prompts;
    const QString folder = list_folder(s, kBrakeFolder, QStringLiteral("ABS_Listen"));
    const auto path = p.open_file({QString(), folder, QStringLiteral("*.bcr"), QStringLiteral("*.bcr")});
    // A cancelled or empty choice shows text 245 and loads nothing.
    if (!path || path->isEmpty()) {
        p.message(s.message_text(245));
        return;
    }
    const QString name = QFileInfo(*path).fileName();
    for (const char* preset : kPresetLists)
        if (name == QLatin1String(preset)) {
            p.message(s.message_text(245));
            return;
        }
    // The title shows the file name before the read, so it changes even when the read then fails.
    setWindowTitle(QStringLiteral(" [ ") + name + QStringLiteral(" ]"));
    const TextReadResult file = read_text_lines(*path);
    if (!file.ok) {
        p.message(s.message_text(1) + u' ' + *path + u' ' + s.message_text(2) + kCrLf + kCrLf);
        return;
    }
    read_lines(file.lines, 0);
}

void Bremsen::load_preset_list(const QString& name) {
    Session& s = session_;
    setWindowTitle(QStringLiteral(" [ ") + name + QStringLiteral(" ]"));
    const TextReadResult file = read_text_lines(list_file(s, kBrakeFolder, name));
    if (!file.ok) {
        s.services.prompts->message(s.message_text(1) + u' ' + name + u' ' + s.message_text(2) + kCrLf +
                                    kCrLf);
        return;
    }
    read_lines(file.lines, 1);
}

void Bremsen::mnu_saveas_Click() {
    Session& s = session_;
    Prompts& p = *s.services.prompts;
    // An empty cell (1,1) in the CV table stops the save with texts 77 and 78.
    if (s.cv_table.cell(1, 1).isEmpty()) {
        p.message(s.message_text(77) + kCrLf + kCrLf + s.message_text(78));
        return;
    }
    const QString folder = list_folder(s, kBrakeFolder, QStringLiteral("ABS_Listen"));
    const auto path = p.save_file({QString(), folder, QStringLiteral("*.bcr"), QStringLiteral("*.bcr")});
    // A name left as the bare filter "*.bcr" counts as no choice.
    if (!path || path->isEmpty() || QFileInfo(*path).fileName() == u"*.bcr") {
        p.message(s.message_text(245));
        return;
    }
    // The brake list's path stays apart from the vehicle list's.
    s.speed.brake_list_path = *path;
    save_brake_list(*path);
}

void Bremsen::save_brake_list(const QString& path) {
    Session& s = session_;
    Prompts& p = *s.services.prompts;
    const QString name = QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral(" [ ") + name + QStringLiteral(" ]"));
    // Nothing is written unless confirm_list_save agrees.
    if (!confirm_list_save(s, kBrakeFolder, path)) return;
    QStringList values;
    for (int i = 0; i < 4; ++i)
        values << field(i)->text();
    const TextWriteResult written = write_text_lines(path, brake_dialog_lines(s, values));
    if (!written.ok) p.message(s.message_text(kListSaveFailedText) + u' ' + name + kCrLf + written.error);
}

void Bremsen::OKButton_Click() {
    Session& s = session_;
    // A click that arrives while the writes wait must not start them again.
    if (saving() || s.unit_busy()) return;
    // Only whole numbers in their ranges reach the decoder.
    for (int i = 0; i < 4; ++i)
        if (const auto refusal = brake_field_refusal(s, kBrakeFields[i], field(i)->text())) {
            s.services.prompts->message(*refusal);
            field(i)->setFocus();
            return;
        }
    std::vector<CvWrite> writes;
    for (int i = 0; i < 4; ++i)
        writes.emplace_back(kBrakeFields[i].cv, *typed_whole(field(i)->text(), kBrakeFields[i].rounding));
    writes.back().pause_seconds = 0.0; // 0.1 s after each write but the last
    WriteRun run;
    {
        // No field or menu may change while the writes wait for the unit.
        const Saving during(*this);
        run = write_cv_sequence(s, writes, {.pause_seconds = 0.1, .busy_widget = this});
    }
    // Stopped at a write not taken: what is left is named, and the dialog stays open to try again.
    if (!run.complete()) {
        report_failed_writes(s, run, writes);
        return;
    }
    s.services.prompts->message(s.message_text(246));
    // Only a complete run shows text 246 and closes the dialog.
    accept();
}

void Bremsen::CancelButton_Click() {
    if (saving()) return;
    // A cancel while writes wait is ignored; otherwise the session flag records it before the
    // dialog closes.
    session_.flags.dialog_cancelled = true;
    reject();
}

} // namespace velmor
