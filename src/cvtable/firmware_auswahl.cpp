/*
 * Lets the user choose the explanation file for the preset's decoder code: the general file for
 * that code, or one chosen from the connected decoder's type reply. For the second choice,
 * lese_decoder_firmware identifies the decoder and reads its image through the programmer link.
 * OKButton_Click clears serial_ok beforehand and relies on it being set only after a complete,
 * checked image. A chosen file becomes preset.firmware_help_path, and cancel sets dialog_cancelled
 * before rejecting.
 */
#include "firmware_auswahl.h"

#include "firmware_hilfe.h"

#include "frame/cv_list_format.h"
#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/frames.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "platform/prompts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The second character, e.g. "15" gives "5"; a code shorter than two characters gives an empty
// text.
QString model_digit(const QString& code) {
    return code.mid(1, 1);
}
} // namespace

// Example: "25" gives "CV_exp_Mai10_5.txt"; a code not listed gives none.
std::optional<QString> general_explanation_file(const QString& code) {
    if (code == u"04" || code == u"14") return QStringLiteral("CV_exp.txt");
    if (code == u"15") return QStringLiteral("CV_exp_v1_5.txt");
    if (code == u"16") return QStringLiteral("CV_exp_v1_6.txt");
    if (code == u"24" || code == u"25" || code == u"26")
        return QStringLiteral("CV_exp_Mai10_%1.txt").arg(code.mid(1));
    return std::nullopt;
}

DecoderExplanationChoice decoder_explanation_file(const QString& code, const QString& reply) {
    using C = DecoderExplanationChoice;
    // When reply equals code, only 04, 14, 15 and 16 name a file; 24 to 26 give the empty choice.
    if (reply == code) {
        if (reply == u"04" || reply == u"14" || reply == u"15" || reply == u"16")
            return {C::File, *general_explanation_file(reply)};
        return {};
    }
    // Example: code "15" against reply "24" compares "5" with "4" and is a mismatch; code "14"
    // against reply "24" gives "CV_exp_Mai10_4.txt".
    if (model_digit(reply) != model_digit(code)) return {C::Mismatch, {}};
    if (reply == u"24" || reply == u"25" || reply == u"26")
        return {C::File, *general_explanation_file(reply)};
    // A matching digit with a reply outside 24 to 26 (code "24", reply "14") names no file.
    return {};
}

Firmware_Auswahl::Firmware_Auswahl(Session& session, std::unique_ptr<LinkControls> main_window,
                                   QWidget* parent)
    : QDialog(parent), session_(session), main_window_(std::move(main_window)) {
    setObjectName(QStringLiteral("Firmware_Auswahl"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Frame1 = new QGroupBox(this);
    place(Frame1, "Frame1", 120, 120, 6975, 1335);
    Option1[0] = new QRadioButton(QStringLiteral("Allgemeine"), Frame1);
    place(Option1[0], "Option1_0", 240, 360, 6615, 375);
    Option1[1] = new QRadioButton(QStringLiteral("Decoder abhängig"), Frame1);
    place(Option1[1], "Option1_1", 240, 840, 6615, 375);
    Command1 = new QPushButton(QStringLiteral("?"), this);
    place(Command1, "Command1", 7320, 120, 1215, 375);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    place(Command2, "Command2", 7320, 600, 1215, 375);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    place(OKButton, "OKButton", 7320, 1080, 1215, 375);
    OKButton->setDefault(true);
    setFixedSize(twips(8715), twips(1620));

    connect(OKButton, &QPushButton::clicked, this, &Firmware_Auswahl::OKButton_Click);
    connect(Command2, &QPushButton::clicked, this, &Firmware_Auswahl::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Firmware_Auswahl::Command1_Click);
    // The texts depend on the preset's model digit, so they are set after the widgets exist.
    Form_Load();
    OKButton->setFocus();
}

Firmware_Auswahl::~Firmware_Auswahl() = default;

void Firmware_Auswahl::Form_Load() {
    const Session& s = session_;
    const QString digit = model_digit(s.preset.decoder_code);
    setWindowTitle(s.caption_text(253));
    Frame1->setTitle(s.caption_text(254));
    // With code "15", both options name "VM05" between their caption texts.
    Option1[0]->setText(s.message_text(426) + QStringLiteral("VM0") + digit + s.caption_text(259));
    Option1[1]->setText(s.caption_text(260) + QStringLiteral(" VM0") + digit + u' ' + s.caption_text(261));
    OKButton->setText(s.caption_text(257));
    Command2->setText(s.caption_text(258));
}

void Firmware_Auswahl::message(const QString& text) {
    if (Prompts* p = session_.services.prompts) p->message(text);
}

void Firmware_Auswahl::cancel() {
    session_.flags.dialog_cancelled = true;
    reject();
}

void Firmware_Auswahl::OKButton_Click() {
    Session& s = session_;
    const QString& code = s.preset.decoder_code;
    if (Option1[0]->isChecked()) {
        // An unknown code leaves the help path as it was, yet the dialog still accepts.
        if (const auto file = general_explanation_file(code))
            s.preset.firmware_help_path = data_file_path(s.services.program_folder, *file);
    } else if (Option1[1]->isChecked()) {
        message(s.message_text(105) + kCrLf + kCrLf);
        // Cleared so that only this read can count as success.
        s.flags.serial_ok = false;
        lese_decoder_firmware();
        if (!s.flags.serial_ok) {
            message(s.message_text(111) + kCrLf + s.message_text(110));
            // A failed read closes the dialog as cancelled after messages 111 and 110.
            cancel();
            return;
        }
        const QString& reply = s.link.type_reply;
        const DecoderExplanationChoice choice = decoder_explanation_file(code, reply);
        // The message names both model digits, the preset's first and the decoder's second.
        if (choice.kind == DecoderExplanationChoice::Mismatch) {
            message(s.message_text(106) + model_digit(code) + u' ' + s.message_text(107) + kCrLf +
                    s.message_text(108) + model_digit(reply) + u' ' + s.message_text(109) + kCrLf + kCrLf +
                    s.message_text(110));
            cancel();
            return;
        }
        // The empty choice accepts without changing the help path.
        if (choice.kind == DecoderExplanationChoice::File)
            s.preset.firmware_help_path = data_file_path(s.services.program_folder, choice.file);
    }
    accept();
}

void Firmware_Auswahl::Command2_Click() {
    cancel();
}

void Firmware_Auswahl::Command1_Click() {
    // The help window is modal and returns to this dialog.
    Firmware_Hilfe help(session_, this);
    help.exec();
}

void Firmware_Auswahl::lese_decoder_firmware() {
    Session& s = session_;
    if (main_window_) {
        // The write-all button is disabled and recaptioned before the link is checked, even when
        // no link exists.
        main_window_->set_enabled(QStringLiteral("Alle_speichern"), false);
        main_window_->set_caption(QStringLiteral("Alle_speichern"), s.caption_text(262));
    }
    ProgrammerLink* link = s.services.programmer_link;
    if (!link) return;

    // The link reports failures (a port that cannot be opened with the system's reason);
    // the image held so far is replaced only by a complete, checked one.
    const auto run = [&](const ExchangeSpec& ex) -> std::optional<ExchangeResult> {
        ExchangeResult r = link->exchange(ex);
        // A failed exchange becomes none, so each step below stops at the first failure without
        // setting serial_ok.
        return r.ok() ? std::optional(r) : std::nullopt;
    };

    ExchangeSpec identify;
    identify.identify_into = ReplyBuffer::TypeReply;
    // The port is closed when the decoder does not answer in time.
    identify.close_port_on_identify_timeout = true;
    const auto id = run(identify);
    if (!id) return;

    // The image length and its sum follow the decoder that has just answered, not the data shown.
    const std::optional<int> type = judge_type_reply(id->identify_reply, TypeCheck::ReadAll);
    const int length = type ? image_data_length(*type) : 0;
    if (length == 0) return;

    ExchangeSpec read;
    read.identify = false;
    read.command = kImageCommand;
    read.reply = image_reply_plan(*type);
    read.command_acknowledged = false;
    const auto image = run(read);
    if (!image) return;

    // The reply must be one byte longer than the image and pass image_sum_ok; with a length of
    // 256, a 257-byte reply is checked and its first 256 bytes are kept.
    if (image->reply.size() == length + 1 && image_sum_ok(image->reply, length)) {
        s.image.bytes = image->reply.left(length);
        s.image.decoder_type = *type;
        s.flags.serial_ok = true;
        return;
    }
    // A wrong-sized or failing image empties the main list and hides the identification labels;
    // serial_ok stays false, so OKButton_Click then cancels.
    if (main_window_) main_window_->set_caption(QStringLiteral("Start"), s.caption_text(884));
    message(s.message_text(273));
    s.main_list.setStringList({});
    if (main_window_) {
        main_window_->set_caption(QStringLiteral("Programm_Kennung"), QString());
        main_window_->set_visible(QStringLiteral("Programm_Kennung"), false);
        main_window_->set_caption(QStringLiteral("CV_Zeile"), QStringLiteral("CV_Zeile"));
        main_window_->set_visible(QStringLiteral("CV_Zeile"), false);
    }
}

} // namespace velmor
