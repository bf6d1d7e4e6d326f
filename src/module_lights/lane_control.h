#pragma once
#include "link/cv_writes.h"

#include "dialogs/writing_dialog.h"

#include <QDialog>
#include <QListView>
#include <QPointer>
#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// The writes of a lane-control save: CV184 on every save, CV183 = lane (1..4) only with a lane chosen;
// 0.1 s after each.
std::vector<CvWrite> lane_control_writes(bool on, int lane);

// Switches a vehicle decoder's lane control on or off (CV184) and chooses its lane (CV183).
class LaneControl : public WritingDialog {
    Q_OBJECT
  public:
    explicit LaneControl(Session& session, QListView* main_list = nullptr, QWidget* parent = nullptr);

    QCheckBox* Check1 = nullptr;
    std::array<QRadioButton*, 4> Option1{}; // left, middle, right, extra lane
    QPushButton* Command1 = nullptr;        // save
    QPushButton* Command2 = nullptr;        // cancel

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

    // The chosen lane, 1 to 4; 0 when none is chosen.
    int lane() const;

  private:
    Session& s_;
    QPointer<QListView> main_list_;
    QButtonGroup* group_ = nullptr;
};

} // namespace velmor
