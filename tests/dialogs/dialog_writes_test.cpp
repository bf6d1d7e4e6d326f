/*
 * Tests write_cv_sequence and report_failed_writes on their own. A run stops at the first refused
 * write and names the CVs left, and it disables a given widget while it runs, refusing a second
 * run started meanwhile. It also writes only to the kind of device its target asks for, and sends
 * nothing while another unit command is under way. The run's written count and complete() decide
 * what report_failed_writes shows, and only acknowledged values reach the CV table and main list.
 */
#include "dialog_fixture.h"
#include "link/cv_writes.h"

#include <QPushButton>
#include <QTimer>

namespace velmor::test {
namespace {

using DialogWritesTest = DialogTest;

// Three writes whose values differ from the 0 each test holds first, so any change in the tables
// shows that a write took.
const std::vector<CvWrite> kWrites = {{39, 3}, {40, 4}, {41, 4}};

TEST_F(DialogWritesTest, StopsAtTheFirstRefusedWriteAndNamesWhatWasLeft) {
    struct Case {
        int refused_at; // 0: none
        int written;
        QStringList sent;
        QStringList messages;
    };
    // With refused_at = 2, CV39 is written, the second frame is refused, and CV40 and CV41 are
    // named as left.
    const Case cases[] = {
        {0, 3, {"39=3", "40=4", "41=4"}, {}},
        {1, 0, {}, {"m83\r\nCV 39 m94", "m640 CV39, CV40, CV41"}},
        {2, 1, {"39=3"}, {"m83\r\nCV 40 m94", "m640 CV40, CV41"}},
        {3, 2, {"39=3", "40=4"}, {"m83\r\nCV 41 m94", "m640 CV41"}},
    };
    for (const Case& c : cases) {
        for (const CvWrite& w : kWrites)
            hold(w.cv, 0);
        unit.clear_faults();
        prompts.clear();
        if (c.refused_at > 0) {
            // Skipping refused_at - 1 frames makes the refused_at-th write the one refused.
            unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, c.refused_at - 1});
            prompts.expect_answer(Answer::Ok); // the link's refusal
            prompts.expect_answer(Answer::Ok);
        }
        const WriteRun run = write_cv_sequence(s, kWrites, {.pause_seconds = 0});
        report_failed_writes(s, run, kWrites);
        EXPECT_EQ(run.written, c.written) << c.refused_at;
        EXPECT_EQ(run.complete(), c.refused_at == 0);
        EXPECT_EQ(writes(), c.sent) << c.refused_at;
        EXPECT_EQ(prompts.messages(), c.messages) << c.refused_at;
        // Only acknowledged values reach the tables and the main list.
        for (int i = 0; i < 3; ++i) {
            const CvWrite& w = kWrites[static_cast<std::size_t>(i)];
            const int expected = i < c.written ? w.value : 0;
            EXPECT_EQ(s.cv_table.cell(w.cv, 2), QString::number(expected)) << c.refused_at;
            EXPECT_EQ(line_of(w.cv), cv_line(w.cv, expected)) << c.refused_at;
        }
        EXPECT_FALSE(s.flags.dialog_writing);
        unit.device().written_cvs.clear();
    }
}

TEST_F(DialogWritesTest, TheDialogIsDisabledWhileItsWritesRun) {
    QPushButton save;
    std::vector<bool> enabled_during;
    // A second sequence asked for during the first sends nothing.
    QTimer::singleShot(0, [&] {
        // This timer fires while the first run is still going, as the single false entry in
        // enabled_during shows. The second run it starts is refused and writes nothing.
        enabled_during.push_back(save.isEnabled());
        const WriteRun second = write_cv_sequence(s, {{50, 1}}, {.pause_seconds = 0});
        EXPECT_FALSE(second.complete());
        EXPECT_EQ(second.written, 0);
    });
    // save is disabled only while the run lasts, and is enabled again when the run ends.
    const WriteRun run = write_cv_sequence(s, kWrites, {.pause_seconds = 0.05, .busy_widget = &save});
    EXPECT_TRUE(run.complete());
    EXPECT_EQ(enabled_during, std::vector<bool>{false});
    EXPECT_TRUE(save.isEnabled());
    EXPECT_EQ(writes(), (QStringList{"39=3", "40=4", "41=4"}));
}

TEST_F(DialogWritesTest, WritesOnlyWhenTheDeviceMeantAnswers) {
    struct Case {
        WriteTarget target;
        const char* device;
        bool written;
        QStringList messages;
        bool shown; // the device that took the writes is the one shown: the window shows them
    };
    const Case cases[] = {
        {WriteTarget::Any, "80", true, {}, false},
        {WriteTarget::ZrModule, "80", true, {}, false},
        {WriteTarget::ZrModule, "27", false, {"m731"}, false},
        {WriteTarget::ReadDecoder, "27", true, {}, true},
        {WriteTarget::ReadDecoder, "28", false, {"m215"}, false},
        {WriteTarget::ReadDecoder, "80", false, {"m215"}, false},
    };
    // A type 7 decoder was read.
    s.image.decoder_type = 7;
    // Decoder type 7 and a 1024-byte image mark a type 7 decoder as read. ReadDecoder writes then
    // go through only to device "27".
    s.image.bytes = QByteArray(1024, '\0');
    for (const Case& c : cases) {
        // Each case swaps the device behind the unit before holding 0 in the three CVs.
        unit.set_device(*sim::Device::make(QLatin1String(c.device)));
        for (const CvWrite& w : kWrites)
            hold(w.cv, 0);
        prompts.clear();
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            prompts.expect_answer(Answer::Ok);
        const WriteRun run = write_cv_sequence(s, kWrites, {.pause_seconds = 0, .target = c.target});
        report_failed_writes(s, run, kWrites);
        const QString name = QStringLiteral("%1 %2").arg(int(c.target)).arg(QLatin1String(c.device));
        EXPECT_EQ(run.complete(), c.written) << name.toStdString();
        EXPECT_EQ(writes(), c.written ? QStringList({"39=3", "40=4", "41=4"}) : QStringList())
            << name.toStdString();
        // Another device is named once; no list of unwritten CVs follows.
        EXPECT_EQ(prompts.messages(), c.messages) << name.toStdString();
        // Only writes taken by the shown decoder update the CV table; writes taken by the module
        // leave it at 0.
        EXPECT_EQ(s.cv_table.cell(39, 2), c.shown ? QStringLiteral("3") : QStringLiteral("0"))
            << name.toStdString();
    }
}

TEST_F(DialogWritesTest, ASequenceRefusedWhileTheUnitIsBusyNamesNothing) {
    // Holding another unit command for the whole test keeps the unit busy. The run sends nothing
    // and, unlike a refusal, shows no message.
    const UnitCommand other(s); // e.g. a read under way
    const WriteRun run = write_cv_sequence(s, kWrites, {.pause_seconds = 0});
    report_failed_writes(s, run, kWrites);
    EXPECT_FALSE(run.complete());
    EXPECT_EQ(run.written, 0);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

} // namespace
} // namespace velmor::test
