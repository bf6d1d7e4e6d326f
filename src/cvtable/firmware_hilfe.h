#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmor {

struct Session;

// Why the explanations must fit the decoder's firmware.
class Firmware_Hilfe : public QDialog {
    Q_OBJECT
  public:
    explicit Firmware_Hilfe(Session& session, QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr; // the question
    QPlainTextEdit* Text2 = nullptr; // the answer
    QLabel* Picture1 = nullptr;
    QPushButton* cmdOK = nullptr;

    void Form_Load();
    void cmdOK_Click();

  private:
    Session& session_;
};

} // namespace velmor
