#pragma once
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace velmor {

struct Session;

enum class AutomaticKind { Bus, Fire };

// The form the bus-stop automatic (Busautomatik) and the fire-brigade automatic (FW_automatik)
// share: the CV100 buttons, the six number fields, light 2, the stop lights of CV112 and, for the
// fire brigade, the sound bits of CV23. Fills itself from column 2 of the CV table; OK checks,
// asks and writes, each CV recorded in the tables and the main list once the unit acknowledged it.
class StopAutomaticForm : public QDialog {
    Q_OBJECT
  public:
    ~StopAutomaticForm() override;

    static constexpr QColor kChosenColor{192, 255, 192};
    static constexpr QColor kOtherColor{212, 208, 200};
    static constexpr QColor kRefusedColor{255, 128, 128};

    QPushButton* Command1 = nullptr; // CV100: rear distance control on
    QPushButton* Command2 = nullptr; // off
    QGroupBox* fraSample1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* cv100_field = nullptr; // BA_CV100 / FWE_CV100
    std::array<QLabel*, 4> Label2{};  // group headings (3 only in the fire-brigade form)
    std::array<QLabel*, 7> Label3{};  // labels of CV109, CV110, CV103, -, -, CV111, CV105
    std::array<QLabel*, 5> Text2{};   // CV104, CV106 and the three sound explanations
    // In checking order: CV109, CV110, CV103, CV104, CV105, CV106.
    std::array<QLineEdit*, 6> fields{};
    QCheckBox* Licht2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* BL = nullptr; // left indicator
    QCheckBox* BR = nullptr; // right indicator
    QCheckBox* WB = nullptr; // hazard lights
    QCheckBox* FL = nullptr; // driving light
    QCheckBox* L3 = nullptr;
    QCheckBox* L4 = nullptr;
    std::array<QCheckBox*, 3> CV23{}; // fire brigade only
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    QLineEdit* field(int cv) const;
    AutomaticKind kind() const { return kind_; }

    int cv100_choice = 15;
    QString stop_light_bits_loaded;
    QString stop_light_bits;
    QString sound_bits;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void light_box_Click(QCheckBox* box);
    void indicator_Click(QCheckBox* box);
    void sound_Click(int index);
    void field_Change(int cv);
    void cmdOK_Click();
    void cmdCancel_Click();
    // Cancel and the window's close box; refused while the writes of OK are under way.
    void reject() override;

  protected:
    // list: the main window's list, whose CV100 line is selected while writing (may be null).
    StopAutomaticForm(Session& session, AutomaticKind kind, QListView* list, QWidget* parent);

  private:
    void build();
    void set_captions();
    void choose_cv100(int value);
    void message(int n);
    void close_form();

    Session& session_;
    AutomaticKind kind_;
    QPointer<QListView> list_;
    bool form_loading_ = false;
    bool writing_ = false;
};

class Busautomatik : public StopAutomaticForm {
    Q_OBJECT
  public:
    explicit Busautomatik(Session& session, QListView* list = nullptr, QWidget* parent = nullptr);

    QLineEdit* BA_CV100;
    QLineEdit* BA15_rechts_blinken;
    QLineEdit* BA15_Fahrstufe_abbremsen;
    QLineEdit* BA15_Wartezeit;
    QLineEdit* BA15_Z1;
    QLineEdit* BA15_anfahren_FS;
    QLineEdit* BA15_Z2;
    QCheckBox* BA15_Licht2;
    QCheckBox* BA15_BL;
    QCheckBox* BA15_BR;
    QCheckBox* BA15_WB;
    QCheckBox* BA15_FL;
    QCheckBox* BA15_L3;
    QCheckBox* BA15_L4;
};

class FW_automatik : public StopAutomaticForm {
    Q_OBJECT
  public:
    explicit FW_automatik(Session& session, QListView* list = nullptr, QWidget* parent = nullptr);

    QLineEdit* FWE_CV100;
    QLineEdit* FWE15_rechts_blinken;
    QLineEdit* FWE15_Fahrstufe_abbremsen;
    QLineEdit* FWE15_Wartezeit;
    QLineEdit* FWE15_Z1;
    QLineEdit* FWE15_anfahren_FS;
    QLineEdit* FWE15_Z2;
    QCheckBox* FWE15_Licht2;
    QCheckBox* FWE15_BL;
    QCheckBox* FWE15_BR;
    QCheckBox* FWE15_WB;
    QCheckBox* FWE15_FL;
    QCheckBox* FWE15_L3;
    QCheckBox* FWE15_L4;
    QCheckBox* CV23_0;
    QCheckBox* CV23_1;
    QCheckBox* CV23_2;
};

} // namespace velmor
