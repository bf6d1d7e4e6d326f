/*
 * Maps main-menu entries to the dialogs they open and runs them. A fixed table gives each entry a
 * form, a check made before showing it and a step that follows once it closes. run_launcher looks
 * the entry up and applies the check, which may refuse with a message or, for the turnout kind,
 * rename the form. It then shows the form modally through the session's dialog registry, judges
 * whether it was cancelled and runs the after-step. The after-steps re-read the decoder, clear the
 * shared dialog_cancelled flag or start a further launcher recursively.
 */
#include "launchers.h"

#include "session.h"

#include "platform/prompts.h"

#include <QDialog>
#include <optional>

namespace velmor {

namespace {
using B = BeforeDialog;
using A = AfterDialog;
constexpr CancelledBy kResult = CancelledBy::Result;

// Looked up by exact menu-entry text, and the first match wins; the entries marked kResult judge
// cancellation by the dialog's return code instead of the flag.
constexpr Launcher kLaunchers[] = {
    {"mnu_about", "Ueber_uns", B::None, A::Nothing},
    {"mnu_auswerten_G", "G_Receiver", B::None, A::ReReadUnlessCancelled},
    {"mnu_auswerten_F", "F_Receiver", B::None, A::ReReadUnlessCancelled},
    {"mnu_auswerten_GF", "GF_Receiver", B::None, A::ReReadUnlessCancelled},
    {"mnu_auswerten_GPF", "GPF_Receiver", B::None, A::ReReadUnlessCancelled},
    {"mnu_blaulicht", "Blaulicht", B::None, A::ReRead},
    {"mnu_bremsen", "Bremsen", B::None, A::ReRead},
    {"mnu_bus", "Busautomatik", B::None, A::ReRead},
    {"mnu_change_more_cv", "Change_CV_Listen", B::None, A::Nothing},
    {"mnu_dcc_adresse", "DCC_Adresse", B::None, A::ReRead},
    {"mnu_eeprom_show", "EEPROM", B::ImageKept, A::Nothing},
    {"mnu_Feuerwehr_Einsatz", "FW_automatik", B::None, A::ReRead},
    {"mnu_Firmware", "Upgrade", B::None, A::Nothing},
    {"mnu_hilfe_ZR", "Information", B::DecoderRead, A::Nothing},
    {"mnu_index", "Suchen_Index", B::IdentityStamp, A::ShowChosenCv},
    {"mnu_licht60", "Lichtfunktion", B::None, A::ReRead},
    {"mnu_Lorry", "Lorry", B::None, A::Nothing},
    {"mnu_RCV_anzeigen", "Anzeigen", B::None, A::Nothing},
    {"mnu_RCV_generell", "Generell", B::None, A::EvaluationChain},
    {"mnu_RCV_Servo", "Servo", B::None, A::ReReadUnlessCancelled},
    {"mnu_RCV_weiche", "Weiche", B::None, A::ServoChain, kResult},
    {"mnu_RZeit_setup", "RZeit_Setup", B::None, A::Nothing},
    {"mnu_servo_setup", "Servo_Setup", B::TurnoutKind, A::ReReadUnlessCancelled, kResult},
    {"mnu_sonder_fct", "Toggle", B::None, A::Nothing},
    {"mnu_spur", "LaneControl", B::None, A::Nothing},
    {"mnu_suchen_generell", "Suchen_Text", B::None, A::Nothing},
    {"mnu_tsop", "TSOP", B::None, A::Nothing},
    {"mnu_vergleichen", "Vergleichen", B::None, A::Nothing},
    {"mnu_wartung_read", "WartungRead", B::None, A::Nothing},
    {"mnu_wartung_save", "WartungWrite", B::None, A::Nothing},
};

// Only these after-steps read dialog_cancelled, so only they clear it before their dialog is
// shown.
bool reads_cancel_flag(AfterDialog a) {
    return a == A::ReReadUnlessCancelled || a == A::EvaluationChain || a == A::ServoChain;
}
} // namespace

std::span<const Launcher> launchers() {
    return kLaunchers;
}

// A linear search; an unknown entry gives nullptr, which run_launcher ignores.
const Launcher* launcher_for(const QString& menu_entry) {
    for (const Launcher& l : kLaunchers)
        if (menu_entry == QLatin1String(l.menu_entry)) return &l;
    return nullptr;
}

void run_launcher(Session& s, const QString& menu_entry) {
    const Launcher* l = launcher_for(menu_entry);
    // These dialogs talk to the unit, or read the decoder again when they close.
    if (!l || s.unit_busy()) return;
    QString form = QString::fromLatin1(l->form);
    switch (l->before) {
    case B::None:
        break;
    case B::DecoderRead:
        if (!s.flags.decoder_read) return;
        break;
    case B::IdentityStamp:
        if (!s.dialogs.has(form)) return;
        // byte() gives -1 outside the image, so an image shorter than 505 bytes, or no image at
        // all, also refuses with message 282.
        if (s.image.byte(505) <= 0) {
            if (s.services.prompts) s.services.prompts->message(s.message_text(282));
            return;
        }
        break;
    case B::ImageKept:
        if (!s.dialogs.has(form)) return;
        if (!s.image.valid()) {
            if (s.services.prompts) s.services.prompts->message(s.message_text(20));
            return;
        }
        break;
    case B::TurnoutKind: {
        // Compared as text: any other value (empty, "0", " 2") shows no dialog, and the re-read follows.
        const QString& kind = s.cv_table.cell(39, 2);
        if (kind == u"2" || kind == u"3" || kind == u"4") {
            // Example: a CV39 value of "3" turns the stem "Servo_Setup" into the form
            // "Servo_Setup3".
            form += kind;
        } else {
            form.clear();
            // Say why nothing opens: the servo positions depend on the turnout kind.
            if (s.services.prompts) s.services.prompts->message(s.message_text(776));
        }
        break;
    }
    }
    // An emptied form (a turnout kind without a dialog) passes this check and goes on to the
    // after-step; a named form that is not registered ends the launcher here.
    if (!form.isEmpty() && !s.dialogs.has(form)) return;

    if (reads_cancel_flag(l->after)) s.flags.dialog_cancelled = false;
    std::optional<int> result;
    // result stays empty when no form was shown.
    if (!form.isEmpty()) result = s.dialogs.exec_modal(s, form);
    // No dialog shown (a turnout kind without a servo dialog) counts as not cancelled.
    const bool cancelled = l->cancelled_by == CancelledBy::Result ? result && *result != QDialog::Accepted
                                                                  : s.flags.dialog_cancelled;

    switch (l->after) {
    case A::Nothing:
        break;
    case A::ReRead:
        s.read_all_cvs();
        break;
    case A::ReReadUnlessCancelled:
        if (!cancelled) s.read_all_cvs();
        s.flags.dialog_cancelled = false;
        break;
    case A::EvaluationChain: {
        // The next dialog is for the device meant: none follows when its read found another device.
        const bool device_read = cancelled || s.read_all_cvs();
        s.flags.dialog_cancelled = false;
        // A cancelled dialog gets here with device_read true, because no read ran; only a read
        // that found another device stops the chain.
        if (!device_read) break;
        // Whether or not the dialog was cancelled, the mode it leaves picks the next dialog.
        if (s.results.evaluation_mode == 2) run_launcher(s, QStringLiteral("mnu_auswerten_G"));
        if (s.results.evaluation_mode == 4) run_launcher(s, QStringLiteral("mnu_auswerten_F"));
        break;
    }
    case A::ServoChain:
        if (!cancelled) {
            // A recursive run with its own checks and re-read; the read on the next line follows
            // whatever that launcher did.
            run_launcher(s, QStringLiteral("mnu_servo_setup"));
            s.read_all_cvs();
        }
        s.flags.dialog_cancelled = false;
        break;
    case A::ShowChosenCv:
        // chosen_cv is left by the index dialog; the double-click procedure runs only when one is
        // installed.
        if (s.results.chosen_cv > 0 && s.procedures.List1_DblClick) s.procedures.List1_DblClick();
        break;
    }
}

} // namespace velmor
