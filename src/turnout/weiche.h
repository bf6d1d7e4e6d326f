#pragma once
#include "dialogs/writing_dialog.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// The turnout kind of the ZR module (CV39): written, read back, and the start and reset positions
// (CV40, CV41) corrected when they do not fit the kind read back. Accepted once the kind has been
// written; Cancel, the close box and a save without module data leave it rejected.
class Weiche : public WritingDialog {
    Q_OBJECT
  public:
    explicit Weiche(Session& session, QWidget* parent = nullptr);

    QFrame* Frame1 = nullptr;
    std::array<QRadioButton*, 5> Wert0{}; // elements 2, 3 and 4: the kind each stands for
    QLabel* Wert = nullptr;
    QLineEdit* CV39 = nullptr;
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // cancel

    void Form_Load();
    void Wert0_Click(int index);
    void Command1_Click();
    void Command2_Click();

  private:
    // DeviceGone: CV39 went in, and another device answers now; nothing more follows for it.
    enum class SaveEnd { Written, NothingToWrite, Stay, DeviceGone };
    SaveEnd save();
    // Writes a CV when a ZR module answers; false otherwise or when the unit did not acknowledge it
    // (the user has been told why).
    bool write(int cv, int value);

    Session& s_;
    QButtonGroup* group_ = nullptr;
    bool loading_ = false;
};

} // namespace velmor
