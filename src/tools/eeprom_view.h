#pragma once
#include "tools/dump_dialog.h"

namespace velmor {

// The memory image of the last read as dump rows, to be saved as an Intel HEX file.
class EEPROM : public DumpDialog {
    Q_OBJECT
  public:
    explicit EEPROM(Session& session, QWidget* parent = nullptr);
    void Form_Load();

  protected:
    bool may_save() override;
};

} // namespace velmor
