#pragma once
#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// The report of the ZR module's settings, with printing.
class Anzeigen : public QDialog {
    Q_OBJECT
  public:
    // clear_main_labels: empties and hides the main window's identification and summary lines.
    Anzeigen(Session& session, std::function<void()> clear_main_labels = {}, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton* Command2 = nullptr; // print
    QPushButton* Command1 = nullptr; // close

    void Form_Load();
    void Command2_Click();
    void Command1_Click();
    // Message text 485 padded with blanks to 2400 twips in the window's font, then caption text 992.
    QString column_heading() const;

  private:
    Session& session_;
    std::function<void()> clear_main_labels_;
};

} // namespace velmor
