#pragma once
#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// Which window the speed-step table command opens for the decoder in hand.
enum class SpeedEditorChoice { None, Chooser, Editor, EditorF5 };
SpeedEditorChoice speed_editor_for(const Session& s);

// The speed-step table command: opens the editor that fits the decoder (through the table
// chooser for decoders with stored tables) and reads the decoder again after a Cancel.
void mnu_fahrstufen_Click(Session& s);

// The table chooser: edit the speed table, or look at one of the four stored tables. Only
// offered tables that the battery read brought are selectable.
class Fahr_Tabellen : public QDialog {
    Q_OBJECT
  public:
    explicit Fahr_Tabellen(Session& session, QWidget* parent = nullptr);

    std::array<QRadioButton*, 5> Option1{};
    QPushButton* Command1 = nullptr;

    void Form_Load();
    // Sets the view mode, closes the chooser and shows the editor.
    void Command1_Click();

  private:
    Session& session_;
};

} // namespace velmor
