#pragma once
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// Writes one maintenance entry into the decoder's log, then reads the decoder again.
class WartungWrite : public QDialog {
    Q_OBJECT
  public:
    // today: the day written with a dated entry.
    explicit WartungWrite(Session& session, QDate today = QDate::currentDate(), QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr; // the chosen entry
    QLineEdit* Text1 = nullptr;
    QLabel* Label3 = nullptr;        // at most 6 characters
    QLabel* Label2 = nullptr;        // reading
    QPushButton* Command1 = nullptr; // write
    QPushButton* Command2 = nullptr; // cancel
    QPushButton* Command3 = nullptr; // delete entries: no action, not shown

    void Form_Load();
    void List1_DblClick();
    void Command1_Click();
    void Command2_Click() { reject(); }

    // The chosen entry's code ("" = none) and whether the password was given for it.
    QString maintenance_code;
    bool maintenance_layout = false;

  private:
    bool ask_password();

    Session& session_;
    QDate today_;
    bool form_loading_ = false;
};

} // namespace velmor
