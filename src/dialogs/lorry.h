#pragma once
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace velmor {

struct Session;
class Hauptform;

// The trailer test: a speed step and nine lights sent as one frame straight to a trailer's decoder
// through the programming unit's port, which runs at the trailer's line settings while it is open.
class Lorry : public QDialog {
    Q_OBJECT
  public:
    // main_window: the main window whose read and write state a send resets (may be null).
    explicit Lorry(Session& session, Hauptform* main_window = nullptr, QWidget* parent = nullptr);
    ~Lorry() override;

    QGroupBox* Frame3 = nullptr;
    QComboBox* Combo1 = nullptr; // speed step 0 to 28
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Blinker_links = nullptr;
    QCheckBox* Blinker_rechts = nullptr;
    QCheckBox* Fahrlicht = nullptr;
    QCheckBox* Bremslicht = nullptr;
    QCheckBox* Licht2 = nullptr;
    QCheckBox* Blaulicht = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* Frontblitzer = nullptr;
    QCheckBox* Licht3 = nullptr;
    QCheckBox* Licht4 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr; // send
    QPushButton* Command1 = nullptr; // close

    void Form_Load();
    void Command2_Click();
    void Command1_Click();
    // Every way of closing gives the port back its link settings.
    void done(int result) override;

  private:
    void restore_port();

    Session& s_;
    QPointer<Hauptform> main_window_;
    QString link_settings_;
    bool restored_ = false;
};

} // namespace velmor
