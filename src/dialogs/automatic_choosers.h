#pragma once
#include "stop_automatic_form.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace velmor {

struct Session;
struct AutomaticRecord;

// The variant chooser of the bus-stop (V_Busautomatik) or fire-brigade (V_FWautomatik) presets:
// four variants with their descriptions, OK, Cancel and the advanced settings. Leaves the variant
// (1..4, 0 = none) in the kind's record; opening it forgets an earlier advanced setting.
class VariantChooser : public QDialog {
    Q_OBJECT
  public:
    VariantChooser(Session& session, AutomaticKind kind, QWidget* parent = nullptr);
    ~VariantChooser() override;

    std::array<QRadioButton*, 4> Option1{};
    std::array<QLabel*, 4> Text1{};
    QPushButton* OKButton = nullptr;
    QPushButton* Command1 = nullptr; // advanced
    QPushButton* Command2 = nullptr; // cancel

    void Form_Load();
    void Option1_Click(int index);
    void OKButton_Click();
    void Command1_Click();
    void Command2_Click();
    // Cancel and the window's close box choose no variant.
    void reject() override;

  private:
    Session& session_;
    AutomaticKind kind_;
    AutomaticRecord& record_;
};

// The advanced settings of a preset (VA_Busautomatik / VA_FWautomatik): five tab pages with the
// variants, the lights during the stop, the times, the speed steps and the infrared source,
// started from the CV table. OK stores the settings record of the kind.
class AutomaticSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    AutomaticSettingsDialog(Session& session, AutomaticKind kind, QWidget* parent = nullptr);
    ~AutomaticSettingsDialog() override;

    QTabBar* tbsOptions = nullptr;
    QStackedWidget* pages = nullptr;
    std::array<QWidget*, 5> picOptions{};
    std::array<QGroupBox*, 5> fraSample{}; // fraSample1 .. fraSample5
    std::array<QRadioButton*, 4> Option1{};
    std::array<QLabel*, 4> Text1{};
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Licht1 = nullptr;
    QCheckBox* Frontblitzer = nullptr;
    QCheckBox* Blaulicht = nullptr;
    QCheckBox* Licht4 = nullptr;
    QCheckBox* Licht3 = nullptr;
    std::array<QRadioButton*, 3> Blinker{};
    QButtonGroup* blinker_group = nullptr;
    QCheckBox* Licht2 = nullptr;
    QLabel* Text2 = nullptr; // bus only
    QLineEdit* Rechts_Blinken = nullptr;
    QLineEdit* Haltezeit = nullptr;
    QLineEdit* Links_Blinken_1 = nullptr;
    QLineEdit* Links_Blinken_2 = nullptr;
    std::array<QLabel*, 4> Text4{};
    QLineEdit* Fahrstufe_1 = nullptr;
    QLineEdit* Fahrstufe_2 = nullptr;
    std::array<QLabel*, 2> Text3{};
    std::array<QRadioButton*, 3> TSOP{}; // TSOP[1] (Tessivo mode) in the bus dialog only
    QButtonGroup* tsop_group = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr; // cancel

    void Form_Load();
    void Option1_Click(int index);
    void tbsOptions_Click();
    void cmdOK_Click();
    void Command1_Click();
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void set_captions();
    void show_page(int index);

    Session& session_;
    AutomaticKind kind_;
    AutomaticRecord& record_;
    bool light2_bit_ = false; // CV112's light-2 bit as loaded: no box shows it, the record keeps it
};

// V_TSOP: the infrared control source as a number 1..3 in ir_source_choice (0 = none chosen).
class V_TSOP : public QDialog {
    Q_OBJECT
  public:
    explicit V_TSOP(Session& session, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QPushButton* Command2 = nullptr; // OK

    void Form_Load();
    void Option1_Click(int index);
    void Command2_Click();

  private:
    Session& session_;
};

} // namespace velmor
