#pragma once
#include <QHash>
#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace velmor {

struct Session;

// The main window: the CV list, the panel of the selected CV with its bit editor,
// the read and write buttons, the port chooser, four timers and the main menu.
class Hauptform : public QMainWindow {
    Q_OBJECT
public:
    explicit Hauptform(Session& session, QWidget* parent = nullptr);
    ~Hauptform() override;

    Session& session() { return session_; }

    // Menu entries and submenus by their design names ("mnu_open", "mnu_datei", ...).
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QStringList action_names() const;

    // Design positions are in twips; 15 twips make a pixel at 96 dpi.
    int twips(int t) const;

    // Controls, named as designed.
    QListView* List1 = nullptr;
    QComboBox* CV_Nummer = nullptr;
    QLineEdit* CV_Wert = nullptr;
    QLineEdit* CV_Fabrik = nullptr;
    QLineEdit* Grenzwert = nullptr;
    QPlainTextEdit* Bezeichnung = nullptr;
    QPlainTextEdit* Zusatz_Text = nullptr;
    QLineEdit* Errechneter_Wert = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check16 = nullptr;
    QCheckBox* Check32 = nullptr;
    QCheckBox* Check64 = nullptr;
    QCheckBox* Check128 = nullptr;
    QLineEdit* Servo_Addr = nullptr;
    QPushButton* Enter_Taste = nullptr;
    QPushButton* Start = nullptr;
    QPushButton* Alle_speichern = nullptr;
    QPushButton* Einzelne_speichern = nullptr;
    QComboBox* COM = nullptr;
    QLineEdit* DCC1 = nullptr;
    QLineEdit* DCC2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label4{};
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* var_Text = nullptr;
    QLabel* Programm_Kennung = nullptr;
    QLabel* CV_Zeile = nullptr;
    QFrame* Line1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;

    // The eight bit boxes by bit number 0..7.
    std::array<QCheckBox*, 8> bit_boxes() const;

    // Window size of the design (outer width 1024 px, height 9650 twips) and the widening
    // of the name, explanation and rule with it.
    void size_window();
    // Widens single-line labels whose text needs more room than designed.
    void fit_labels();

private:
    void build_controls();
    void build_menu();
    void build_timers();

    Session& session_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QLabel*, int> design_label_widths_;
};

} // namespace velmor
