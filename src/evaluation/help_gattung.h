#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace velmor {

struct Session;

// Help on the evaluation by vehicle class: a picture of the class grid beside the text of
// "Hilfe_Gattung01.txt" from the program folder.
class Help_Gattung01 : public QDialog {
    Q_OBJECT
  public:
    explicit Help_Gattung01(Session& session, QWidget* parent = nullptr);

    QLabel* Picture1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
};

} // namespace velmor
