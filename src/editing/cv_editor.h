#pragma once
#include "link/programmer_link.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class QLineEdit;

namespace velmor {

struct Session;
class Hauptform;

// The main window's single-CV editor and the commands around it: CV selection and its special
// views, the value field with its confirm button, the bit editor, the limit check, the pending
// values, writing one CV or all changed CVs, the main-list double-click, exit, read-all, reset and
// the direct write. Handlers carry the names of the window's controls and events.
class CvEditor : public QObject {
    Q_OBJECT
  public:
    CvEditor(Hauptform& form, Session& session);

    // CV selection.
    void CV_Nummer_Click();
    // Selects chooser item index (CV index + 1) and shows that CV, as a user's pick does.
    void select_cv_index(int index);
    void show_cv_details();

    // Value entry.
    void CV_Wert_Change();
    // key_ascii: the typed character; false when it is discarded.
    bool CV_Wert_KeyPress(int key_ascii);
    void Enter_Taste_Click();
    void Servo_Addr_Change();
    void Timer2_Timer();
    void CV_Nummer_Change(const QString& text);
    void CV_Nummer_KeyPress(int key_ascii);

    // Bit editor.
    void enable_bit_boxes();
    void disable_bit_boxes();
    void sum_bit_boxes();

    // Limit check and acceptance of the value field.
    void Test_CV_wert();

    // Writing.
    void Einzelne_speichern_Click();
    void mnu_write_single_Click();
    // True when every write the command set out to make was acknowledged.
    bool Alle_speichern_Click();
    void mnu_write_all_Click() { Alle_speichern_Click(); }

    void List1_DblClick();

    // Commands.
    void mnu_exit_Click();
    // The main window's close box: the exit command's question, then the close check.
    void close_box();
    void mnu_read_all_Click();
    void mnu_reset_Click();
    void Start_KeyPress(int key_ascii);
    void reread_decoder();
    void wait_firmware_reply(int unused, int stop_at_once);

    // The accessory form of the last confirmed servo address.
    int accessory_addr_high = 0;
    int accessory_addr_low = 0;
    int accessory_port = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class FormLimitDialog;

    // The CV the chooser's text names (0 when it names none).
    int chooser_cv() const;
    bool selection_refused() const;
    void show_selection_refusal(int cv);
    void bit_editor_choice();
    void name_view();
    void servo_view();
    void servo_layout(int address);
    void normal_layout();
    void mark_pending(QLineEdit* field);
    void set_resting_state();
    void set_enter_button_face(bool yellow);
    void accept_value(bool factory_value);
    void mark_main_list(int cv, const QString& bracket);
    void select_list_line(int index);

    // Writes into the device the batch around it names, when one does. A value typed for the CV still
    // waits unless `typed` ends it: the main window's writes of the user's own entries say so.
    WriteStatus write(int cv, int value, TypedValue typed = TypedValue::Kept);
    // Whether the decoder (or module) the window's values belong to answers at the unit (table_device);
    // the user has been told when not.
    bool table_device_answers();
    void wait(double seconds);
    void message(const QString& text);
    // False when the module is gone: a correction write or the read found another device.
    bool turnout_correction_check(int writeback_cv40, int writeback_cv41, bool after_writeback);
    // OtherDevice: another device answered in place of the one shown; nothing more was written.
    enum class BatchEnd { Completed, Failed, Cancelled, Mismatch, OtherDevice };
    // How a write leaves the batch it belongs to: going on (Completed), or stopped.
    static BatchEnd batch_end(WriteStatus status);
    // What the user chose about unwritten changes before the program ends.
    enum class CloseChoice { NothingUnwritten, Written, Discard, Stay };
    CloseChoice ask_unwritten_changes();
    // The command's work, once it holds the unit.
    bool write_all();
    // written: the CVs acknowledged; unwritten: the changed CVs left when a write stopped the batch.
    BatchEnd write_pending_values(std::vector<int>& written, std::vector<int>& unwritten);
    // device: the decoder the check accepted, for the writes and the reads that follow them.
    BatchEnd write_back_values(std::vector<int>& written, std::vector<int>& unwritten,
                               std::optional<WriteDeviceScope>& device);
    // The values waiting in column 15, without a confirmation each; Completed, or how a write
    // stopped them. onto_list: a loaded list is shown, which takes each value written.
    BatchEnd write_waiting_values(std::vector<int>& written, std::vector<int>& unwritten, bool onto_list);

    Hauptform& f_;
    Session& s_;
    int detail_mode_ = 0;
    QString typed_cv_text_;
    bool enter_yellow_ = false;
    bool refused_selection_ = false;
};

// Creates the editor on the main window, connects its handlers and installs the procedures
// CV_Nummer_Click and List1_DblClick in the session.
CvEditor* install_editing(Hauptform& form, Session& session);

} // namespace velmor
