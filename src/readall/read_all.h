#pragma once
#include <QObject>
#include <optional>

namespace velmor {

class Hauptform;
struct LoadReport;
struct ReadFailure;
struct ReadNotice;
struct Session;

// The complete read of the connected decoder on the main window: identification, memory image,
// listing, explanation and standard-value files, address and CV 1. One read runs at a time;
// only a listing may read again from inside the read (the battery listing does).
class ReadAll : public QObject {
    Q_OBJECT
  public:
    explicit ReadAll(Hauptform& form);
    ~ReadAll() override;

    // The reads the program runs by itself: only the device meant (meant_device). Another device
    // answering is not read: the window keeps what it shows, and what waits still waits. A call while
    // a read runs (other than from its listing) is refused.
    void read_all_cvs();
    // The user's own reads: whatever answers.
    void read_answering();
    // The Start button: tables emptied, then the read. Ignored while a read runs.
    void Start_Click();
    // The deferred read of Timer3.
    void Timer3_Timer();
    // The deferred write of Timer4: the voltage levels CV167 to CV171 that a battery listing
    // computed, then a new read. Waits for the unit while another command or read holds it.
    void Timer4_Timer();

    bool running() const;

  private:
    void read(bool answering);
    void run(bool answering, const std::optional<ReadNotice>& notice);
    void say(const std::optional<ReadNotice>& notice, bool reads);
    void not_read(const std::optional<ReadNotice>& notice);
    void ready_for_next(bool enable_start);
    void clear_labels();
    void abandon();
    void error_exit(const ReadFailure& failure);
    void show_details();
    void show_cv_fields(int cv);
    void complete();
    void select_chooser(int index);
    void select_list_line(int row);
    void message(const QString& text);

    Hauptform& form_;
    Session& s_;
};

// Puts read-all on the main window: the Start button, Timer3 and session.procedures.read_all_cvs.
// The reads talk through session.services.programmer_link.
ReadAll* install_read_all(Hauptform& form);

} // namespace velmor
