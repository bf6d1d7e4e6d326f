#pragma once
#include <QDialog>
#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// The start (CV40, form Korrektur40) or reset position (CV41, form Korrektur41) of the ZR module's
// turnout, chosen among the positions of the kind in CV39. Writes nothing: "Ändern" leaves the code
// in results.cv40_correction / cv41_correction with results.correction_changed set, for the caller.
class Korrektur : public QDialog {
    Q_OBJECT
  public:
    // cv: 40 or 41.
    Korrektur(Session& session, int cv, QWidget* parent = nullptr);

    std::array<QRadioButton*, 9> Option1{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr; // change
    QPushButton* Command2 = nullptr; // cancel

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

  private:
    int caption(int n40) const; // the caption number of this dialog for Korrektur40's n40
    int& result();

    Session& s_;
    int cv_;
    QButtonGroup* group_ = nullptr;
};

} // namespace velmor
