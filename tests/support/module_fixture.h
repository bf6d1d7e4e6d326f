#pragma once
#include "dialogs/dialog_fixture.h"

#include <functional>
#include <memory>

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
    // Runs f(n) while the program waits for the module's answer to its n-th CV write (from 1).
    void during_writes(QObject* context, std::function<void(int)> f) {
        auto n = std::make_shared<int>(0);
        QObject::connect(&unit, &sim::SimulatedUnit::got, context, [n, f](const sim::Received& r) {
            if (r.what == u"frame EWS") f(++*n);
        });
    }
    int reads = 0;
};

} // namespace velmor::test
