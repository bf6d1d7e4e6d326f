#pragma once
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velmor {

struct Session;

// The five multi-function outputs of the module, one tab each. Only laid out and captioned:
// nothing in the program shows it, and its controls have no actions.
class Multifunktion : public QDialog {
    Q_OBJECT
  public:
    explicit Multifunktion(Session& session, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    std::array<QGroupBox*, 5> Frame1{};
    std::array<QPushButton*, 5> Speichern{}; // Speichern1 to Speichern5
    std::array<QPushButton*, 5> Zurueck{};   // Zurueck1 to Zurueck5
    std::array<QRadioButton*, 4> Option1{};
    std::array<QRadioButton*, 4> Option2{};
    std::array<QRadioButton*, 4> Option3{}; // members 0 and 3
    std::array<QRadioButton*, 2> Option4{};
    std::array<QRadioButton*, 2> Option5{};
    QLineEdit* CV1112 = nullptr;
    QLineEdit* CV1314 = nullptr;
    std::array<QLabel*, 2> Label1{};
    QPushButton* Speichern_all = nullptr;
    QPushButton* Abbrechen = nullptr;

    void Form_Load();

  private:
    Session& s_;
};

} // namespace velmor
