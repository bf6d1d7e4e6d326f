#pragma once
#include "dialogs/writing_dialog.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace velmor {

struct Session;

// What the set-up dialogs with live values share: per position a slider, a text box and a small
// option button; moving a slider, choosing a position or pressing Enter in its box has Timer1
// (333 ms) send the position's value to the module as a live value, each once a ZR module
// answers; no CV is written meanwhile.
// The first position's tick sends with selector 2, the others with selector 3.
class LiveSetup : public WritingDialog {
    Q_OBJECT
  public:
    struct Position {
        QSlider* slider = nullptr;
        QLineEdit* box = nullptr;
        QRadioButton* option = nullptr;
        QLabel* label = nullptr;
    };

    // The positions' controls are made by the derived form, then added with add_position.
    explicit LiveSetup(Session& session, QWidget* parent = nullptr);

    QPushButton* Command1 = nullptr; // cancel
    QPushButton* Command2 = nullptr; // save
    QTimer* Timer1 = nullptr;
    int selected_position = 0; // 0: nothing to send; k: position k is copied and sent at the tick

    void Option_Click(int k);
    // The user moved slider k (dragged, clicked or keyed; never a value set from code).
    void Slider_Scroll(int k);
    // Enter in box k takes the typed value.
    void Box_Enter(int k);
    void Timer1_Timer();
    void Command1_Click();

    const std::vector<Position>& positions() const { return positions_; }

  protected:
    // Position k (from 1): the slider's range, and the span a user's move is held to.
    Position& add_position(int slider_min, int slider_max, int move_min, int move_max);
    // Slider and box of position k from the CV's current value.
    void load_position(int k, int cv);
    // Checks that a ZR module answers, then sends the first value with selector 1. Once another
    // device answered (here or before a later value) the user has been told, and no live value is
    // sent while the dialog is open.
    void send_first_value();
    // After a tick copied slider k into its box.
    virtual void copied(int k) { (void)k; }
    // Stops the timer, then writes as the dialog's save.
    WriteRun save_positions(const std::vector<CvWrite>& writes, double pause_seconds, QListView* list);

    Session& s_;

  private:
    // The box's value, once a ZR module answers; nothing for text that is no byte.
    void send(int selector, const QLineEdit* box);
    struct Span {
        int low;
        int high;
    };
    std::vector<Position> positions_;
    std::vector<Span> move_spans_;
    bool live_ = false;     // a ZR module answered when the dialog opened and at each check since
    bool checking_ = false; // what answers is being checked for a value
};

} // namespace velmor
