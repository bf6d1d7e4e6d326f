#pragma once
#include "platform/qt_translations.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <vector>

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
class frmSplash;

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
    // Greys every entry that opens no submenu and runs no command; its caption stays.
    void disable_entries_without_command();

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

    // Start-up: settings, language, the window's load step, the language and data files, CV 1.
    // False when the program was ended on the way (the window must not be shown then).
    bool Form_Initialize();
    // The window's load step: size, the stored port, shared flags.
    void Form_Load();
    // The close check; true keeps the window open. Also run by the exit command.
    bool Form_QueryUnload();

    // Captions and menu texts of the current language.
    void apply_captions();
    void apply_menu_texts();
    // Loads the three text tables of a language and applies its texts. A file that cannot be
    // opened ends the program after its message; false then.
    bool load_language(int code);
    bool load_language_german() { return load_language(1); }
    bool load_language_dutch() { return load_language(2); }
    bool load_language_english() { return load_language(3); }
    bool load_language_spanish() { return load_language(4); }
    bool load_language_french() { return load_language(5); }
    // Ticks the menu entry of the language, unticks the four others.
    void tick_language(int code);
    // The language menu.
    void switch_language(int code);
    void mnu_german_Click() { switch_language(1); }
    void mnu_dutch_Click() { switch_language(2); }
    void mnu_english_Click() { switch_language(3); }
    void mnu_spanisch_Click() { switch_language(4); }
    void mnu_franz_Click() { switch_language(5); }

    // The port chooser.
    void COM_Click();
    void COM_KeyPress(int key_ascii);
    // Selects entry index of COM from code, which runs COM_Click as a user's choice does.
    void select_com_entry(int index);
    void mnu_com_Click();
    frmSplash* version_window() const;

    void mnu_clear_Click();
    void mnu_cv_datei_Click();

    // The designed colour of Alle_speichern, taken by the load step.
    QColor save_all_back_color;
    bool first_activation_done = false;

    // Window size of the design (outer width 1024 px, height 9650 twips) and the widening
    // of the name, explanation and rule with it.
    void size_window();
    // Widens single-line labels whose text needs more room than designed.
    void fit_labels();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void build_controls();
    void build_menu();
    void build_timers();
    void wire_handlers();
    bool startup_settings();
    bool show_language_dialog();
    bool load_startup_language();
    bool load_startup_standard_file();
    void save_setting(const QString& key, const QString& value);
    QString get_setting(const QString& key, const QString& fallback = {}) const;

    Session& session_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    // Receivers of each entry's triggered signal once it is in its menu (the menu's own).
    QHash<QAction*, int> menu_receivers_;
    int triggered_receivers(const QAction* a) const;
    QHash<QLabel*, int> design_label_widths_;
    QHash<QWidget*, int> design_widths_;
    QPointer<QWidget> splash_;         // the version window while it is open
    QtTranslations qt_words_;          // Qt's own words in the loaded language
    std::vector<int> startup_notices_; // message texts waiting for the language to be loaded
};

} // namespace velmor
