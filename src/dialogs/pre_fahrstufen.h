#pragma once
#include "writing_dialog.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor {

struct Session;

// The preset file of a drive (1..5) in the speed-step list folder.
QString speed_preset_file(int motor_kind);
// Step 1 and step 28 of a preset file's lines: the values of lines 2 and 3; nullopt when the
// file holds fewer lines or more than 28 after its header.
std::optional<std::pair<QString, QString>> read_speed_preset(const QStringList& lines);
// Whether a pair may be written, each value taken by its integer part (the checks' reading and
// the value written): step 1 at least 3, step 28 at most 168 and at least 28 above step 1.
bool speed_pair_valid(const QString& step1, const QString& step28);

// The pair of speed values of one drive: step 1 for CV2 and step 28 for CV5, written by Save.
class Pre_Fahrstufen : public WritingDialog {
    Q_OBJECT
  public:
    explicit Pre_Fahrstufen(Session& session, QWidget* parent = nullptr);

    std::array<QLabel*, 2> Label1{};
    QLineEdit* Fahrstufe1 = nullptr;
    QLineEdit* Fahrstufe28 = nullptr;
    QPushButton* Command1 = nullptr; // Save
    QPushButton* Command2 = nullptr; // Cancel

    void Form_Load();
    void Fahrstufe1_Change();
    void Fahrstufe28_Change();
    void Command1_Click();
    void Command2_Click();

    int preset_step1 = 0;
    int preset_step28 = 0;

  private:
    void reset(QLineEdit* field, int value);
    void update_save();

    Session& session_;
    bool loading_preset_ = false;
};

// The five preset entries: show the dialog and read the decoder again after it has been written.
void speed_preset_entry(Session& s, int motor_kind);

} // namespace velmor
