#pragma once
#include <QDialog>
#include <QPixmap>

class QLabel;
class QPlainTextEdit;

namespace velmor {

struct Session;

// The class grid as the help text walks through it, with the grid's own captions: class 2 chosen
// in CV101, an arrow to its column, whose heading is marked.
QPixmap class_grid_picture(const Session& s);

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
