#pragma once
#include "ir_source.h"
#include "writing_dialog.h"

#include <QListView>
#include <QPointer>
#include <array>
#include <optional>

class QButtonGroup;
class QGroupBox;

class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// Where the infrared receiver takes its commands from (CV21 bits 2 to 4): a DCC booster or a PC
// transmitter in the Velmor mode. Writes only those bits of CV21.
class TSOP : public WritingDialog {
    Q_OBJECT
  public:
    explicit TSOP(Session& session, QListView* main_list = nullptr, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    // Members 0 (DCC booster) and 2 (PC transmitter, Velmor mode); there is no member 1.
    std::array<QRadioButton*, 3> Option1{};
    QPushButton* Command1 = nullptr; // cancel
    QPushButton* Command2 = nullptr; // save

    void Form_Load();
    void Option1_Click(int index);
    void Command1_Click();
    void Command2_Click();

    // The source the save writes; none until an option is selected.
    std::optional<IrSource> chosen() const { return chosen_; }

  private:
    Session& s_;
    QPointer<QListView> main_list_;
    QButtonGroup* group_ = nullptr;
    std::optional<IrSource> chosen_;
};

} // namespace velmor
