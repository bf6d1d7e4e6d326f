/*
 * Chooses which speed-table window fits the decoder and hosts the chooser for decoders with stored
 * tables. mnu_fahrstufen_Click refuses while the unit is busy or before the decoder was read. It
 * then opens a window modally according to speed_editor_for and reads all CVs again when the
 * editor set dialog_cancelled. The chooser's five options become view modes 0 to 4, which the
 * Fahrstufen editor reads from the session.
 */
#include "fahr_tabellen.h"

#include "dialog_text.h"
#include "speed_table.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QPushButton>
#include <QRadioButton>

namespace velmor {

SpeedEditorChoice speed_editor_for(const Session& s) {
    const int fw = s.decoder.firmware_number;
    // For firmware 3 or lower the chooser is offered only when image_byte_80 is nonzero and CV22
    // has the 32 bit set; CV22 = 34 qualifies, CV22 = 2 does not. Firmware above 7 opens nothing.
    if (fw <= 3) {
        const bool tables = s.decoder.image_byte_80 != 0 && (current_value(s, 22).value_or(0) & 32) == 32;
        return tables ? SpeedEditorChoice::Chooser : SpeedEditorChoice::Editor;
    }
    if (fw == 4) return SpeedEditorChoice::EditorF5;
    if (fw == 5) return SpeedEditorChoice::Chooser;
    if (fw == 6 || fw == 7) return SpeedEditorChoice::Editor;
    return SpeedEditorChoice::None;
}

void mnu_fahrstufen_Click(Session& s) {
    if (s.unit_busy()) return;
    if (!s.flags.decoder_read) {
        s.services.prompts->message(s.message_text(32));
        return;
    }
    // Cleared before opening, so only a cancel in this opening leads to the new read.
    s.flags.dialog_cancelled = false;
    switch (speed_editor_for(s)) {
    case SpeedEditorChoice::Chooser:
        s.dialogs.show_modal(s, QStringLiteral("Fahr_Tabellen"));
        break;
    case SpeedEditorChoice::Editor:
        // A compare view chosen for an earlier decoder does not carry over.
        s.speed.view_mode = 0;
        s.dialogs.show_modal(s, QStringLiteral("Fahrstufen"));
        break;
    case SpeedEditorChoice::EditorF5:
        s.dialogs.show_modal(s, QStringLiteral("FahrstufenF5"));
        break;
    case SpeedEditorChoice::None:
        break;
    }
    if (s.flags.dialog_cancelled) {
        s.read_all_cvs();
        s.flags.dialog_cancelled = false;
    }
}

Fahr_Tabellen::Fahr_Tabellen(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Fahr_Tabellen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    for (int i = 0; i < 5; ++i) {
        Option1[i] = new QRadioButton(this);
        const QByteArray name = "Option1_" + QByteArray::number(i);
        place(Option1[i], name.constData(), 240, 240 + 420 * i, 4800, 315);
    }
    Option1[0]->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    place(Command1, "Command1", 3960, 2520, 1080, 375);
    Command1->setDefault(true);
    setFixedSize(twips(5280), twips(3120));
    connect(Command1, &QPushButton::clicked, this, &Fahr_Tabellen::Command1_Click);
    Form_Load();
}

void Fahr_Tabellen::Form_Load() {
    const Session& s = session_;
    setWindowTitle(s.caption_text(910));
    Option1[0]->setText(s.caption_text(905));
    const bool tables = stored_tables_read(s);
    for (int k = 1; k <= 4; ++k) {
        Option1[k]->setText(s.caption_text(905 + k) +
                            QString::number(current_value(s, 162 + k).value_or(0) & 127));
        // Without the stored tables, only the edit option can be chosen.
        Option1[k]->setEnabled(tables);
    }
}

void Fahr_Tabellen::Command1_Click() {
    // The radios are exclusive, so one mode is taken.
    for (int i = 0; i < 5; ++i)
        if (Option1[i]->isChecked()) session_.speed.view_mode = i;
    // The chooser is hidden while the editor runs and is accepted only after the editor closes.
    hide();
    session_.dialogs.show_modal(session_, QStringLiteral("Fahrstufen"));
    accept();
}

} // namespace velmor
