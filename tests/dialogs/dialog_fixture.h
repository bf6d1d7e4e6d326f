#pragma once
#include "editing/editing_test_support.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "sim/simulated_unit.h"
#include "support/scripted_prompts.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velmor::test {

// Time-outs: 5000 ms become 200 ms (read once, before the first timer is made).
inline const bool dialog_timer_scale_set = [] {
    qputenv("VELMOR_TIMER_SCALE", "0.2");
    return true;
}();

// A type 7 decoder (or the device of `kind`) behind the simulated unit, read: the CV table and the
// main list hold what it holds. Texts read "m<n>" and "c<n>".
class DialogTest : public ::testing::Test {
  protected:
    static constexpr int kCom = 26;
    explicit DialogTest(const char* kind = "27", const sim::DeviceOptions& options = {})
        : unit(*sim::Device::make(QLatin1String(kind), options)), link(s, nullptr) {
        EXPECT_TRUE(dialog_timer_scale_set);
        fill_editing_texts(s);
        s.services.prompts = &prompts;
        unit.map_to_com(kCom);
        s.services.com = &com;
        s.services.programmer_link = &link;
        s.settings.com_port = kCom;
        s.link.decoder_type = unit.device().decoder_type;
        s.writing.shown_decoder.type_reply = QString::fromLatin1(unit.device().type_reply);
        s.decoder.firmware_number = 7;
        s.decoder.firmware_sublevel = 3;
        s.procedures.end_program = [this] { ++ended; };
        fill_tables();
    }
    // The CV table and the main list as a read leaves them.
    void fill_tables() {
        QStringList lines;
        for (int cv = 1; cv <= 200; ++cv) {
            const auto v = unit.device().cv_value(cv);
            s.cv_table.set(cv, 2, v ? QString::number(*v) : QString());
            lines << cv_line(cv, s.cv_table.cell(cv, 2));
        }
        s.main_list.setStringList(lines);
    }
    ~DialogTest() override {
        EXPECT_TRUE(prompts.all_answered()) << "a scripted answer was not used";
        if (com.is_open()) com.close();
    }
    // The decoder and the tables hold value in CV cv.
    void hold(int cv, int value) {
        unit.device().write_cv(cv, value);
        unit.device().written_cvs.clear();
        s.cv_table.set(cv, 2, QString::number(value));
        QStringList lines = s.main_list.stringList();
        lines[cv - 1] = cv_line(cv, value);
        s.main_list.setStringList(lines);
    }
    int held(int cv) const { return unit.device().cv_value(cv).value_or(-1); }
    // The CVs written to the decoder, "cv=value" in order.
    QStringList writes() const {
        QStringList out;
        for (const auto& w : unit.device().written_cvs)
            out << QStringLiteral("%1=%2").arg(w.cv).arg(w.value);
        return out;
    }
    // The CV write frames the unit received, whichever device took them.
    int frames_sent() const {
        int n = 0;
        for (const sim::Received& r : unit.received())
            n += r.what == QLatin1String("frame EWS");
        return n;
    }
    QString line_of(int cv) const {
        const QStringList lines = s.main_list.stringList();
        const int i = [&] {
            for (int k = 0; k < lines.size(); ++k)
                if (lines[k].startsWith(cv_line_prefix(cv))) return k;
            return -1;
        }();
        return i < 0 ? QString() : lines[i];
    }
    void refuse_next_frame() { unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1}); }
    // The unit refuses the frame of the write after `good` acknowledged ones, and every later one.
    void refuse_write_after(int good) {
        sim::Fault f{sim::FaultKind::refuse, sim::FaultAt::frame, 0};
        f.skip = good;
        unit.add_fault(f);
    }

    sim::SimulatedUnit unit;
    PortMap map{nullptr, {}};
    ComPort com{&map};
    ScriptedPrompts prompts;
    Session s;
    ProgrammerLink link;
    int ended = 0;
};

// A read ZR module of type 80 (version 3 unless told otherwise) behind the simulated unit.
// read_all_cvs fills the CV table and the main list again from what the module holds and counts
// the re-reads.
class ModuleDialogTest : public DialogTest {
  protected:
    explicit ModuleDialogTest(int module_version = 3) : DialogTest("80", version_option(module_version)) {
        s.decoder.module_version = unit.device().byte(480);
        s.decoder.module_byte_477 = unit.device().byte(477);
        s.flags.decoder_read = true;
        s.procedures.read_all_cvs = [this] {
            ++rereads;
            fill_tables();
        };
    }
    static sim::DeviceOptions version_option(int module_version) {
        sim::DeviceOptions o;
        o.module_version = module_version;
        return o;
    }
    // Runs f(n) while the program waits for the module's answer to its n-th CV write (from 1).
    void during_writes(QObject* context, std::function<void(int)> f) {
        auto n = std::make_shared<int>(0);
        QObject::connect(&unit, &sim::SimulatedUnit::got, context, [n, f](const sim::Received& r) {
            if (r.what == u"frame EWS") f(++*n);
        });
    }

    int rereads = 0;
};

} // namespace velmor::test
