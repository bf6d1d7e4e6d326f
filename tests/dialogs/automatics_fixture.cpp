/*
 * Builds the fixture shared by the automatics tests. It holds a main window whose prompts come
 * from a script and whose settings go to a temporary folder, linked to a simulated unit mapped to
 * COM27. The constructor copies CV1 to CV200 from the simulated device into the CV table and the
 * main list, then sets six automatic CVs through hold, which keeps device, table and list in step.
 * frames reads back what the unit accepted, and the destructor fails the test if a scripted answer
 * was left unused.
 */
#include "automatics_fixture.h"

namespace velmor::test {

namespace {
// Time-outs: 5000 ms become 200 ms (read once, before the first timer is made).
const bool timer_scale_set = [] {
    // Runs during static initialization of this file, before any fixture builds a timer. The
    // constructor's check confirms it ran.
    qputenv("VELMOR_TIMER_SCALE", "0.2");
    return true;
}();
constexpr int kCom = 27;
} // namespace

AutomaticsTest::AutomaticsTest()
    : store(dir.path()), form([this] {
          fill_editing_texts(s);
          s.services.prompts = &prompts;
          s.services.settings = &store;
          s.procedures.end_program = [] {};
          s.procedures.read_all_cvs = [this] { ++reads; };
          s.procedures.read_answering = s.procedures.read_all_cvs; // the user's own reads
          return std::make_unique<Hauptform>(s);
      }()),
      unit(*sim::Device::make("27")), controls(form.get()), link(s, form->Timer1, &controls) {
    EXPECT_TRUE(timer_scale_set);
    install_automatics(*form);
    unit.map_to_com(kCom);
    s.services.com = &com;
    s.services.programmer_link = &link;
    s.settings.com_port = kCom;
    s.settings.language = 1;
    s.link.decoder_type = 7;
    s.writing.shown_decoder.type_reply = "27";
    s.decoder.firmware_number = 7;
    s.decoder.firmware_sublevel = 3;
    s.flags.decoder_read = true;
    // The list starts with a heading, 28 step lines padded to width 3 and a blank line, then one
    // line per CV.
    QStringList lines{QStringLiteral("m574:")};
    for (int k = 1; k <= 28; ++k)
        lines << QStringLiteral("Fahrstufe%1 = 0").arg(k, 3);
    lines << QStringLiteral(" ");
    // A CV the simulated device holds no value for shows as 0 in both table and list.
    for (int n = 1; n <= 200; ++n) {
        const auto v = unit.device().cv_value(n);
        s.cv_table.set(n, 1, QString::number(n));
        s.cv_table.set(n, 2, v ? QString::number(*v) : QStringLiteral("0"));
        lines << cv_line(n, s.cv_table.cell(n, 2));
    }
    s.main_list.setStringList(lines);
    // An automatic set up with the usual times and steps.
    for (const auto& [cv, value] : {std::pair{103, 20}, {104, 5}, {105, 10}, {106, 2}, {109, 5}, {110, 10}})
        hold(cv, value);
}

AutomaticsTest::~AutomaticsTest() {
    if (com.is_open()) com.close();
    EXPECT_TRUE(prompts.all_answered()) << "a scripted answer was not used";
}

// Changes the device, column 2 of the table and the CV's main list line together. A CV without a
// line in the list changes only device and table.
void AutomaticsTest::hold(int cv, int value) {
    unit.device().write_cv(cv, value);
    s.cv_table.set(cv, 2, QString::number(value));
    QStringList lines = s.main_list.stringList();
    for (QString& line : lines)
        if (line.startsWith(cv_line_prefix(cv))) line = cv_line(cv, value);
    s.main_list.setStringList(lines);
}

QString AutomaticsTest::line_of(int cv) const {
    for (const QString& line : s.main_list.stringList())
        if (line.startsWith(cv_line_prefix(cv))) return line;
    return {};
}

QStringList AutomaticsTest::frames() const {
    QStringList out;
    // Only accepted frames count. Byte 0 holds the CV minus one and byte 1 the value, so bytes 99
    // and 15 come out as "100=15".
    for (const auto& r : unit.received())
        if (r.what.startsWith("frame") && r.accepted)
            out << QStringLiteral("%1=%2").arg(quint8(r.bytes[0]) + 1).arg(quint8(r.bytes[1]));
    return out;
}

} // namespace velmor::test
