#pragma once
#include "editing/writeback_choice.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace velmor {

struct Session;

// The write-back choice: the CVs whose values differ from the decoder's, each marked; Save turns the
// marked lines into writeback_values. Cancel and the close box leave them as they were and set
// dialog_cancelled. The CV table is never changed here. typed_put_in: the CVs whose typed value the
// write-back has just put in (writeback_offer).
class CV_Abfrage : public QDialog {
    Q_OBJECT
  public:
    explicit CV_Abfrage(Session& session, QWidget* parent = nullptr, std::vector<int> typed_put_in = {});

    void Form_Load();
    void Command1_Click(); // select all
    void Command2_Click(); // deselect all
    void Command3_Click(); // save
    void Command4_Click(); // cancel

    void reject() override;

    QListWidget* CV_Update = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

    const WritebackOffer& offer() const { return offer_; }

  private:
    void set_all_marks(bool marked);

    Session& s_;
    WritebackOffer offer_;
    std::vector<int> typed_put_in_;
};

} // namespace velmor
