#pragma once
#include "tools/dump_dialog.h"

namespace velmor {

// The RAM block of the last "RR" read as dump rows labelled from 0360, to be saved as an Intel
// HEX file.
class RAM : public DumpDialog {
    Q_OBJECT
  public:
    explicit RAM(Session& session, QWidget* parent = nullptr);
    void Form_Load();
};

constexpr int kRamFirstLabel = 0x360;

} // namespace velmor
