/*
 * Edits the two speed values of one drive, step 1 for CV2 and step 28 for CV5, starting from the
 * drive's preset file, and writes them on Save. Form_Load reads the preset named by the session's
 * motor kind and fills both fields under loading_preset_. It keeps the rounded values as the
 * targets a refused entry is reset to. Each field's change handler checks its own bound and the
 * 28-step distance, tells the user and resets the field, and update_save enables Save only for a
 * valid pair. speed_preset_entry shows the dialog modally and reads the decoder again only when
 * Save completed.
 */
#include "pre_fahrstufen.h"

#include "speed_curves.h"
#include "speed_lists.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"
#include "platform/text_file.h"
#include "platform/whole_number.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstdint>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A field's number: its integer part, for the checks, the Save button and the write alike.
std::optional<int> step_value(const QString& text) {
    // Rounding down means "3.9" counts as 3 for the checks, the Save button and the value written
    // alike.
    return typed_whole(text, Rounding::Down);
}

// Step 1 on its own: at least 3 and low enough for a step 28 of at most 168 above it.
bool step1_valid(const QString& text) {
    const auto s1 = step_value(text);
    // 168 - 28 = 140, so a step 1 of 140 still leaves step 28 = 168 in range, while 141 fails.
    return s1 && *s1 >= 3 && *s1 <= 168 - 28;
}
} // namespace

QString speed_preset_file(int motor_kind) {
    static const char* const names[] = {"FS_MQ26_12_CV2_CV5.fcr", "FS_MQ26_24_CV2_CV5.fcr",
                                        "FS_MQ46_12_CV2_CV5.fcr", "FS_MQ46_24_CV2_CV5.fcr",
                                        "FS_Tarvo_CV2_CV5.fcr"};
    // Kinds outside 1..5 give an empty name, so the array is only indexed for 1..5.
    return motor_kind >= 1 && motor_kind <= 5 ? QString::fromLatin1(names[motor_kind - 1]) : QString();
}

std::optional<std::pair<QString, QString>> read_speed_preset(const QStringList& lines) {
    if (lines.size() < 3 || lines.size() > 29) return std::nullopt;
    // Each value is the text between the line's first semicolon and the next one.
    return std::pair{field_after_first(lines[1], 3), field_after_first(lines[2], 3)};
}

bool speed_pair_valid(const QString& step1, const QString& step28) {
    const auto s1 = step_value(step1);
    const auto s28 = step_value(step28);
    // Values are clamped to the int range: the distance is taken in 64 bits.
    return s1 && s28 && *s1 >= 3 && *s28 <= 168 && std::int64_t{*s28} - *s1 >= 28;
}

Pre_Fahrstufen::Pre_Fahrstufen(Session& session, QWidget* parent) : WritingDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Pre_Fahrstufen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Label1[0] = new QLabel(QStringLiteral("Fahrstufe 1:"), this);
    place(Label1[0], "Label1_0", 120, 240, 2280, 240);
    Fahrstufe1 = new QLineEdit(this);
    place(Fahrstufe1, "Fahrstufe1", 2520, 240, 600, 285);
    Label1[1] = new QLabel(QStringLiteral("Fahrstufe 28:"), this);
    place(Label1[1], "Label1_1", 120, 720, 2280, 240);
    Fahrstufe28 = new QLineEdit(this);
    place(Fahrstufe28, "Fahrstufe28", 2520, 720, 600, 285);
    Command1 = new QPushButton(QStringLiteral("Fahrstufen speichern"), this);
    place(Command1, "Command1", 2520, 1200, 2760, 375);
    Command2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    place(Command2, "Command2", 2520, 1680, 2760, 375);
    // Without auto-default, pressing Enter in a field does not trigger Save or Cancel.
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    setFixedSize(twips(5400), twips(2310));
    connect(Fahrstufe1, &QLineEdit::textChanged, this, &Pre_Fahrstufen::Fahrstufe1_Change);
    connect(Fahrstufe28, &QLineEdit::textChanged, this, &Pre_Fahrstufen::Fahrstufe28_Change);
    connect(Command1, &QPushButton::clicked, this, &Pre_Fahrstufen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Pre_Fahrstufen::Command2_Click);
    Form_Load();
}

void Pre_Fahrstufen::Form_Load() {
    Session& s = session_;
    setWindowTitle(s.caption_text(476));
    Command1->setText(s.caption_text(477));
    Command2->setText(s.caption_text(478));
    Label1[0]->setText(s.caption_text(479));
    Label1[1]->setText(s.caption_text(480));
    // While loading_preset_ is set, the change handlers fired by setText skip their checks and
    // resets and only update Save.
    loading_preset_ = true;
    const int kind = s.speed.motor_kind;
    // For any other kind the fields stay empty, Save stays disabled and the title carries no drive
    // name.
    if (kind >= 1 && kind <= 5) {
        setWindowTitle(windowTitle() + u' ' + s.caption_text(480 + kind));
        const QString name = speed_preset_file(kind);
        const QString path = list_file(s, kSpeedFolder, name);
        const TextReadResult file = QFileInfo(path).isFile() ? read_text_lines(path) : TextReadResult{};
        const auto pair = file.ok ? read_speed_preset(file.lines) : std::nullopt;
        if (!file.ok)
            s.services.prompts->message(s.message_text(1) + u' ' + name + u' ' + s.message_text(2) + kCrLf +
                                        kCrLf);
        else if (!pair || !speed_pair_valid(pair->first, pair->second))
            // The line at fault: step 1 (line 2) unless it could stand, then step 28 (line 3).
            s.services.prompts->message(s.message_text(1) + u' ' + name + u' ' + s.message_text(650) + u' ' +
                                        QString::number(file.lines.size() < 3 ? file.lines.size() + 1
                                                        : pair && step1_valid(pair->first) ? 3
                                                                                           : 2));
        if (pair) {
            Fahrstufe1->setText(pair->first);
            Fahrstufe28->setText(pair->second);
            // The reset targets round to nearest while the checks round down, so a preset of
            // "45.6" resets to 46. A value that cannot be parsed gives 0.
            preset_step1 = clamped_whole<int>(typed_number(pair->first).value_or(0), Rounding::Nearest);
            preset_step28 = clamped_whole<int>(typed_number(pair->second).value_or(0), Rounding::Nearest);
        }
    }
    loading_preset_ = false;
    // This is needed when no preset filled the fields: then no change handler ran and Save's state
    // was never set.
    update_save();
}

void Pre_Fahrstufen::reset(QLineEdit* field, int value) {
    // The reset value is not checked again, so a reset always ends.
    loading_preset_ = true;
    // setText fires the change handler at once. With the flag set, that handler only updates Save.
    field->setText(QString::number(value));
    loading_preset_ = false;
}

void Pre_Fahrstufen::update_save() {
    Command1->setEnabled(speed_pair_valid(Fahrstufe1->text(), Fahrstufe28->text()));
}

void Pre_Fahrstufen::Fahrstufe1_Change() {
    if (!loading_preset_) {
        Prompts& p = *session_.services.prompts;
        const auto a = step_value(Fahrstufe1->text());
        // A step 1 below 3, such as "2.9" read as 2, is refused first. The second check reads the
        // field again, so it sees the reset value.
        if (a && *a < 3) {
            p.message(session_.message_text(133));
            reset(Fahrstufe1, preset_step1);
        }
        const auto a2 = step_value(Fahrstufe1->text());
        const auto b = step_value(Fahrstufe28->text());
        // Step 1 must stay at least 28 below step 28: with step 28 at 100, a step 1 of 73 is
        // refused and 72 passes.
        if (a2 && b && std::int64_t{*b} - 28 < *a2) {
            p.message(session_.message_text(134));
            reset(Fahrstufe1, preset_step1);
        }
    }
    update_save();
}

void Pre_Fahrstufen::Fahrstufe28_Change() {
    if (!loading_preset_) {
        Prompts& p = *session_.services.prompts;
        const auto b = step_value(Fahrstufe28->text());
        // A step 28 above 168, such as 169, is refused first. The distance check then reads the
        // reset value.
        if (b && *b > 168) {
            p.message(session_.message_text(135));
            reset(Fahrstufe28, preset_step28);
        }
        const auto a = step_value(Fahrstufe1->text());
        const auto b2 = step_value(Fahrstufe28->text());
        // With step 1 at 40, a step 28 of 67 is refused and 68 is accepted.
        if (a && b2 && std::int64_t{*a} + 28 > *b2) {
            p.message(session_.message_text(136));
            reset(Fahrstufe28, preset_step28);
        }
    }
    update_save();
}

void Pre_Fahrstufen::Command1_Click() {
    Session& s = session_;
    // A click that arrives while the writes wait must not start them again.
    if (saving() || s.unit_busy()) return;
    // The pair is checked again at click time, so an invalid pair writes nothing however the click
    // arrives.
    if (!speed_pair_valid(Fahrstufe1->text(), Fahrstufe28->text())) return;
    // The typed texts, including any fraction, are kept in the session before the write. The
    // writes themselves use the rounded-down values.
    s.speed.preset_step1 = Fahrstufe1->text();
    s.speed.preset_step28 = Fahrstufe28->text();
    // CV2, 0.1 s, CV5.
    const std::vector<CvWrite> writes = {{2, *step_value(Fahrstufe1->text())},
                                         {5, *step_value(Fahrstufe28->text()), 0.0}};
    const WriteRun run = save_writes(s, writes, 0.1, nullptr);
    // Stopped at a write not taken: what is left is named, and the dialog stays open to try again.
    if (!run.complete()) {
        report_failed_writes(s, run, writes);
        return;
    }
    if (Prompts* p = s.services.prompts) p->message(s.message_text(235));
    // Clearing the flag is what makes speed_preset_entry read the decoder again.
    s.flags.dialog_cancelled = false;
    accept();
}

void Pre_Fahrstufen::Command2_Click() {
    if (saving()) return;
    // Like Save, Cancel is ignored while writes are pending.
    session_.flags.dialog_cancelled = true;
    reject();
}

void speed_preset_entry(Session& s, int motor_kind) {
    if (s.unit_busy()) return;
    s.speed.motor_kind = motor_kind;
    // Only a completed Save clears this: the close box cancels.
    s.flags.dialog_cancelled = true;
    s.dialogs.show_modal(s, QStringLiteral("Pre_Fahrstufen"));
    // A cancel or a close leaves the decoder unread; only a completed Save reaches read_all_cvs.
    if (s.flags.dialog_cancelled) return;
    s.read_all_cvs();
}

} // namespace velmor
