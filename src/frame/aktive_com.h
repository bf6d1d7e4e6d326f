#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPushButton;

namespace velmor {

class ComPort;
class Hauptform;
class PortMap;

struct PortSearchLine {
    int port = 0;
    QString text;   // "COM 3 " + available, or "COM 3 Kordax"
    QString device; // the device the COM number stands for
};

// Tries ports 1 to 31 by opening them (nothing is sent). A port that opens is listed with the word
// available; the programming unit's port, held open by the program (own_port), is listed as
// "Kordax"; a port that does not open is left out.
QList<PortSearchLine> search_ports(const PortMap& map, const ComPort* own_port, const QString& available);

// The port number of a result line: the digit at position 5, with the one at position 6 when that
// is no blank; 0 when there is none.
int port_from_line(const QString& line);

// The port search dialog.
class Aktive_COM : public QDialog {
    Q_OBJECT
  public:
    explicit Aktive_COM(Hauptform& main_window, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr; // search
    QPushButton* Command2 = nullptr; // close
    QPushButton* Command3 = nullptr; // take the chosen port over

    int chosen_port() const { return chosen_port_; }

    void Command1_Click();
    void List1_Click(int row);
    void Command3_Click();

  private:
    void Form_Load();

    Hauptform& main_;
    int chosen_port_ = 0;
};

} // namespace velmor
