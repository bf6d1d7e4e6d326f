#pragma once
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// Lists the maintenance log of the memory image the last read kept, and prints it.
class WartungRead : public QDialog {
    Q_OBJECT
  public:
    explicit WartungRead(Session& session, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton* Command2 = nullptr; // read
    QPushButton* Command3 = nullptr; // print
    QPushButton* Command1 = nullptr; // close

    void Command2_Click();
    void Command3_Click();
    void Command1_Click() { reject(); }

  private:
    Session& session_;
};

// The printed lines: the heading, three empty lines, the column heading (text 443), an empty line
// and the rows.
QStringList maintenance_print_lines(const Session& s, const QString& heading, const QStringList& rows);

} // namespace velmor
