#pragma once
#include "dialogs/dialog_fixture.h"

namespace velmor::test {

// A ZR module (type 80) behind the simulated unit, read. read_all_cvs fills the CV table and the
// main list again from what the module holds and counts the reads.
class ModuleTest : public DialogTest {
  protected:
    explicit ModuleTest(const char* kind = "80") : DialogTest(kind) {
        s.flags.decoder_read = true;
        s.procedures.read_all_cvs = [this] {
            ++reads;
            fill_tables();
        };
    }
    int reads = 0;
};

} // namespace velmor::test
