#pragma once
#include "link/link_controls.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// The general explanation file of a preset's decoder code; nullopt for codes without one.
std::optional<QString> general_explanation_file(const QString& decoder_code);

// The explanation file that fits the connected decoder, by its type reply.
struct DecoderExplanationChoice {
    enum Kind { File, NoFile, Mismatch } kind = NoFile;
    QString file;
};
DecoderExplanationChoice decoder_explanation_file(const QString& decoder_code, const QString& type_reply);

// Chooser of the explanation file for a preset list: the model's general explanations, or those
// of the firmware of the connected decoder, read over the programmer port. Leaves the path in
// preset.firmware_help_path, or sets dialog_cancelled.
class Firmware_Auswahl : public QDialog {
    Q_OBJECT
  public:
    // main_window: the main window's controls that the decoder read switches (may be null).
    Firmware_Auswahl(Session& session, std::unique_ptr<LinkControls> main_window, QWidget* parent = nullptr);
    ~Firmware_Auswahl() override;

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{}; // 0 "Allgemeine", 1 "Decoder abhängig"
    QPushButton* Command1 = nullptr;        // help
    QPushButton* Command2 = nullptr;        // cancel
    QPushButton* OKButton = nullptr;

    void Form_Load();
    void OKButton_Click();
    void Command2_Click();
    void Command1_Click();
    // Identifies the connected decoder and reads its memory image; serial_ok tells success.
    void lese_decoder_firmware();

  private:
    void message(const QString& text);
    void cancel();

    Session& session_;
    std::unique_ptr<LinkControls> main_window_;
};

} // namespace velmor
