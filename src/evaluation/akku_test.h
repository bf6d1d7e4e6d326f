#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor {

struct Session;

// Whether the battery warning moves the servo (CV100 bit 4) and switches the transistor (CV99
// bit 4), and the battery warning's infrared command (CV176); a grid save writes the answer.
class Akku_Test : public QDialog {
    Q_OBJECT
  public:
    explicit Akku_Test(Session& session, QWidget* parent = nullptr);

    QCheckBox* Wert0_5 = nullptr; // battery warning
    QCheckBox* Check5 = nullptr;  // transistor
    QLabel* wert5 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* CV176 = nullptr;
    QCheckBox* CV176_128 = nullptr;  // send continuously
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // cancel

    int battery_test_value() const { return battery_test_value_; }
    int battery_test_bit4() const { return battery_test_bit4_; }
    // CV176 as the dialog shows it; the stored command stays when the field holds no command.
    int cv176() const;
    bool cancelled() const { return cancelled_; }

    void Command1_Click();
    void Command2_Click();

  private:
    Session& s_;
    int battery_test_value_ = 0;
    int battery_test_bit4_ = 0;
    int stored_cv176_ = 0;
    bool cancelled_ = false;
};

} // namespace velmor
