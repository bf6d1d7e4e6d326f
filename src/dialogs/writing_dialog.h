#pragma once
#include "link/cv_writes.h"

#include <QDialog>

namespace velmor {

// A dialog whose save writes to the unit. While a save runs, Cancel, Escape and the close box
// (Qt sends all three through reject) do nothing: the save ends the dialog itself.
class WritingDialog : public QDialog {
  public:
    // Saves that write only while a decoder of the type read answers at the unit.
    explicit WritingDialog(QWidget* parent = nullptr) : WritingDialog(WriteTarget::ReadDecoder, parent) {}
    // Saves that write only while target answers at the unit.
    explicit WritingDialog(WriteTarget target, QWidget* parent = nullptr)
        : QDialog(parent), target_(target) {}
    bool saving() const { return saving_; }
    void reject() override {
        if (!saving_) QDialog::reject();
    }

  protected:
    // The save is under way for the lifetime of this object.
    class Saving {
      public:
        explicit Saving(WritingDialog& d) : d_(d) { d_.saving_ = true; }
        ~Saving() { d_.saving_ = false; }
        Saving(const Saving&) = delete;
        Saving& operator=(const Saving&) = delete;

      private:
        WritingDialog& d_;
    };

    // writes as this dialog's save: the dialog stays disabled and locked while they run.
    WriteRun save_writes(Session& s, const std::vector<CvWrite>& writes, double pause_seconds,
                         QListView* list) {
        const Saving during(*this);
        return write_cv_sequence(s, writes, {pause_seconds, this, list, target_});
    }

    // One write that the link confirms itself, only into the target; true once acknowledged.
    bool write_one(Session& s, int cv, int value) {
        return write_dialog_cv(s, cv, value, target_) == WriteStatus::Written;
    }
    WriteTarget target() const { return target_; }

  private:
    bool saving_ = false;
    WriteTarget target_;
};

} // namespace velmor
