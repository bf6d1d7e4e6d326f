/*
 * Supplies the link tests' shared pieces. These are an environment entry binding a COM number to a
 * device path, a scripted unit that answers bytes arriving on a pseudo-terminal, and filler texts.
 * It also builds the base session fixture, which wires a ComPort, scripted prompts and recording
 * controls into a ProgrammerLink.
 */
#include "link_fixture.h"

#include "link/frames.h"

namespace velmor::test {

namespace {
// Time-outs in these tests: 5000 ms become 200 ms (read once, before the first timer starts).
const bool timer_scale_set = [] {
    qputenv("VELMOR_TIMER_SCALE", "0.2");
    return true;
}();
} // namespace

// For n = 5 the variable is VELMOR_COM5, holding the path in local 8-bit encoding; the destructor
// removes it again.
ComEnv::ComEnv(int n, const QString& path) : name(QStringLiteral("VELMOR_COM%1").arg(n).toLatin1()) {
    qputenv(name.constData(), path.toLocal8Bit());
}
ComEnv::~ComEnv() {
    qunsetenv(name.constData());
}

ScriptedUnit::ScriptedUnit(sim::Pty& pty) : pty_(pty), notifier_(pty.master_fd(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { take(); });
}

ScriptedUnit& ScriptedUnit::on(int expect, QByteArray reply, int delay_ms) {
    steps_.push_back({expect, std::move(reply), delay_ms});
    return *this;
}

bool ScriptedUnit::wait_received(int n, int timeout_ms) {
    return wait_until([&] { return received.size() >= n; }, timeout_ms);
}

// received keeps every byte, while pending_ keeps only bytes no step has consumed. Each step
// consumes exactly its expect count, so with on(3, a) then on(2, b), four bytes send a and then
// wait for one more byte. A step expecting 0 fires right after the one before it.
void ScriptedUnit::take() {
    const QByteArray in = pty_.read_available();
    received += in;
    pending_ += in;
    while (!steps_.empty() && pending_.size() >= steps_.front().expect) {
        const Step step = steps_.front();
        steps_.pop_front();
        pending_.remove(0, step.expect);
        if (step.reply.isEmpty()) continue;
        if (step.delay_ms == 0)
            pty_.write(step.reply);
        else
            QTimer::singleShot(step.delay_ms, this, [this, r = step.reply] { pty_.write(r); });
    }
}

void fill_test_texts(Session& s) {
    for (int n = 1; n <= 1000; ++n) {
        // Entry 7 reads "007 m7" and caption 7 reads "007 c7\ttail".
        s.texts.var_texts.set_entry(n, QStringLiteral("%1 m%2").arg(n, 3, 10, QLatin1Char('0')).arg(n));
        s.texts.caption_texts.set_entry(
            n, QStringLiteral("%1 c%2\ttail").arg(n, 3, 10, QLatin1Char('0')).arg(n));
    }
}

LinkSessionTest::LinkSessionTest() {
    EXPECT_GT(timer_scale(), 0.0);
    s.services.com = &com;
    s.services.prompts = &prompts;
    s.settings.com_port = kCom;
    // Ending the program becomes a test failure instead.
    s.procedures.end_program = [] { ADD_FAILURE() << "the program was ended"; };
    fill_test_texts(s);
    timer1.setInterval(scaled_ms(kNormalTimeoutMs));
    // The link is built once the session's services and settings are in place, then registered
    // back into the session.
    link = std::make_unique<ProgrammerLink>(s, &timer1, &controls);
    s.services.programmer_link = link.get();
}

LinkSessionTest::~LinkSessionTest() {
    EXPECT_TRUE(prompts.all_answered()) << "a scripted answer was not used";
}

} // namespace velmor::test
