#pragma once
#include "writing_dialog.h"

#include "platform/whole_number.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace velmor {

struct Session;

// The rule of one brake field: the CV, its range and the texts of its check.
struct BrakeField {
    int cv;
    int low;
    int high;
    int range_text; // message text of a value outside the range
    int own_text;   // message text naming the field
    const char* fallback;
    Rounding rounding; // how the field's text becomes the value written
};
// CV48, CV52, CV53, CV54.
extern const std::array<BrakeField, 4> kBrakeFields;

// The brake lists that the dialog's preset entries load (MQ-26, MQ-46, Tarvo).
QStringList brake_dialog_preset_lists();

// The message for a field's text, or nothing when the CV may take it: the whole number that OK
// writes must lie in the field's range (0 refused with message 126).
std::optional<QString> brake_field_refusal(const Session& s, const BrakeField& field, const QString& text);

// The brake and acceleration values CV48, CV52, CV53 and CV54: checked as they are typed, taken
// from presets and brake lists, saved as a brake list and written by OK.
class Bremsen : public WritingDialog {
    Q_OBJECT
  public:
    explicit Bremsen(Session& session, QWidget* parent = nullptr);

    QMenuBar* menu_bar = nullptr;
    QMenu* mnu_datei = nullptr;
    QAction* mnu_saveas = nullptr;
    QMenu* mun_load = nullptr;
    QAction* menu_L_Datei = nullptr;
    QAction* mnu_L_MQ26 = nullptr;
    QAction* mnu_L_MQ46 = nullptr;
    QAction* mnu_L_Tarvo = nullptr;
    QMenu* mnu_default = nullptr;
    QAction* mnu_aktuell = nullptr;
    QAction* mnu_MQ26 = nullptr;
    QAction* mnu_MQ46 = nullptr;
    QAction* mnu_Tarvo = nullptr;
    std::array<QLabel*, 4> Label1{}; // "CV48:", "CV53:", "CV54:", "CV52:"
    std::array<QLabel*, 4> Label2{}; // "?" beside CV48, CV53, CV54, CV52
    QLineEdit* Text1 = nullptr;      // CV48
    QLineEdit* Text2 = nullptr;      // CV53
    QLineEdit* Text3 = nullptr;      // CV54
    QLineEdit* Text4 = nullptr;      // CV52
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The field of CV48, 52, 53, 54 (index as in kBrakeFields).
    QLineEdit* field(int i) const;

    void Form_Load();
    void field_change(int i);
    void Label2_Click(int element);
    void preset_values(int cv48, int cv52, int cv53, int cv54);
    void mnu_aktuell_Click();
    void menu_L_Datei_Click();
    void load_preset_list(const QString& name);
    void mnu_saveas_Click();
    void save_brake_list(const QString& path);
    void OKButton_Click();
    void CancelButton_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void read_lines(const QStringList& lines, int first);
    void set_fields(const std::array<QString, 4>& values);

    Session& session_;
};

} // namespace velmor
