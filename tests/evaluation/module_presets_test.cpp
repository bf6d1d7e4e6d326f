/*
 * Runs the named module presets through run_module_preset against the simulated unit and checks
 * what reaches the module. The checks cover the writes in order, the held values, the scripted
 * prompts and whether the module is read again. Each test scripts its prompt answers before the
 * run, because the run asks its questions in turn. Further cases cover cancelling, a refused write
 * that stops the batch, and a vehicle decoder answering before or during the writes.
 */
#include "evaluation/module_presets.h"

#include "dialogs/dialog_fixture.h"

using namespace velmor;
using namespace velmor::test;

namespace {

// "cv=value" strings for first..last inclusive, in the form writes() reports.
QStringList range(int first, int last, int value = 0) {
    QStringList out;
    for (int cv = first; cv <= last; ++cv)
        out << QStringLiteral("%1=%2").arg(cv).arg(value);
    return out;
}

class ModulePresets : public ModuleDialogTest {
  protected:
    // A failed ASSERT_TRUE only leaves this helper, so the calling test keeps running after the
    // failure is recorded.
    void run(const char* entry) {
        const ModulePreset* p = module_preset(entry);
        ASSERT_TRUE(p) << entry;
        run_module_preset(s, *p);
    }
};

// cv39 is held before each run, and battery is the answer to the battery question when one is
// asked. The turnout notice comes only after Yes with CV39 held at 2.
TEST_F(ModulePresets, EachBatchWritesItsListAfterTheAnswersAndReadsAgain) {
    const struct {
        const char* entry;
        int cv39;
        std::optional<Answer> battery;
        QStringList writes;
    } table[] = {
        {"mnu_Pre_Licht5", 3, std::nullopt, {"39=3", "40=4", "41=4", "96=0", "98=48", "99=16", "100=16"}},
        {"mnu_Pre_Gattung1",
         3,
         Answer::No,
         {"100=0", "39=2", "40=0", "41=0", "96=0", "98=66", "99=0", "101=14", "134=17"}},
        {"mnu_Pre_Gattung3", 3, Answer::Yes, {"100=16", "96=0", "98=34", "99=0", "101=12", "132=17"}},
        {"mnu_Pre_Fahrzeug1", 2, Answer::Yes,
         QStringList{"100=16", "39=3", "40=4", "41=4", "96=0", "98=36", "99=0", "111=1", "141=17"} +
             range(101, 108) + range(120, 135)},
        {"mnu_Pre_Fahrzeug3", 3, Answer::No,
         QStringList{"100=0", "39=2", "40=0", "41=0", "92=20", "96=0", "98=36", "99=0", "111=3", "112=4",
                     "143=68", "144=65"} +
             range(101, 108) + range(120, 135)},
    };
    // CV42 = 1 skips the servo warning, so the first prompt of each run is the confirmation.
    hold(42, 1); // servo positions set up: no warning
    for (const auto& row : table) {
        hold(39, row.cv39);
        rereads = 0;
        prompts.expect_answer(Answer::Ok); // confirmation
        if (row.battery) prompts.expect_answer(*row.battery);
        if (row.battery == Answer::Yes && row.cv39 == 2) prompts.expect_answer(Answer::Ok); // turnout notice
        run(row.entry);
        EXPECT_EQ(writes(), row.writes) << row.entry;
        // The module holds the last value written to each CV.
        for (const QString& w : row.writes) {
            const QStringList cv_value = w.split(u'=');
            EXPECT_EQ(held(cv_value[0].toInt()), cv_value[1].toInt()) << row.entry << " " << w.toStdString();
        }
        EXPECT_EQ(rereads, 1) << row.entry;
        // Clearing the device's record keeps one preset's writes out of the next row's list.
        unit.device().written_cvs.clear();
    }
}

// CV42 = 0 brings up the servo warning before the confirmation. The 133 writes are 9 leading ones,
// 43 to 58 (16), 60 to 91 (32) and 101 to 176 (76); CV59 is the only gap among 43 to 91.
TEST_F(ModulePresets, ResetWritesEveryEvaluationCvButCv59) {
    hold(42, 0);
    prompts.expect_answer(Answer::Ok); // servo warning
    prompts.expect_answer(Answer::Ok); // confirmation
    run("mnu_CV_clear");
    const QStringList expected =
        QStringList{"39=3", "40=4", "41=4", "92=3", "96=0", "97=57", "98=0", "99=0", "100=0"} +
        range(43, 58) + range(60, 91) + range(101, 176);
    EXPECT_EQ(writes(), expected);
    EXPECT_EQ(writes().size(), 133);
    // The servo warning has Cancel as its default.
    EXPECT_EQ(prompts.shown().front().message.default_button, 2);
}

// The first run stops at the servo warning and the second at the confirmation; neither writes or
// rereads.
TEST_F(ModulePresets, CancelInTheServoWarningOrConfirmationWritesNothing) {
    hold(42, 0);
    prompts.expect_answer(Answer::Cancel);
    run("mnu_Pre_Licht1");
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Cancel);
    run("mnu_Pre_Licht1");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(rereads, 0);
}

// Three writes are taken and the fourth is refused, so CV98 keeps its 0. The report lists CV96 and
// every CV after it.
TEST_F(ModulePresets, RefusedWriteStopsTheBatchAndNamesWhatWasNotWritten) {
    hold(42, 1);
    hold(98, 0);
    refuse_write_after(3);
    prompts.expect_answer(Answer::Ok); // confirmation
    prompts.expect_answer(Answer::Ok); // the link: write refused
    prompts.expect_answer(Answer::Ok); // the CVs not written
    run("mnu_Pre_Licht2");
    EXPECT_EQ(writes(), QStringList({"39=3", "40=4", "41=4"}));
    EXPECT_EQ(held(98), 0);
    const QString report = prompts.messages().last();
    EXPECT_TRUE(report.startsWith(QStringLiteral("m640"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("CV96, CV98, CV99, CV100"))) << report.toStdString();
    // The table holds what the module took, and the module is read again.
    EXPECT_EQ(s.cv_table.cell(39, 2), QStringLiteral("3"));
    EXPECT_EQ(rereads, 1);
}

// A vehicle decoder swapped in after the first write of a reset gets none of the rest, and is not
// read afterwards.
TEST_F(ModulePresets, AVehicleDecoderSwappedInAfterTheFirstWriteGetsNoneOfTheReset) {
    hold(42, 0);
    unit.swap_after_writes(1, *sim::Device::make(QStringLiteral("27")));
    prompts.expect_answer(Answer::Ok); // servo warning
    prompts.expect_answer(Answer::Ok); // confirmation
    prompts.expect_answer(Answer::Ok); // another device answers now
    prompts.expect_answer(Answer::Ok); // the CVs not written
    run("mnu_CV_clear");
    EXPECT_EQ(frames_sent(), 1);
    EXPECT_TRUE(writes().isEmpty()) << writes().join(u' ').toStdString();
    EXPECT_EQ(rereads, 1); // asked for: the read itself reads no other device
    ASSERT_EQ(prompts.messages().size(), 4);
    EXPECT_EQ(prompts.messages()[2], QStringLiteral("m766"));
    EXPECT_TRUE(prompts.messages()[3].startsWith(QStringLiteral("m640 CV40, CV41, CV92, CV96")))
        << prompts.messages()[3].toStdString();
    EXPECT_TRUE(prompts.messages()[3].endsWith(QStringLiteral("CV175, CV176")))
        << prompts.messages()[3].toStdString();
}

// The other device answers from the start; after the confirmation and the battery question the run
// ends with m731 and no reread.
TEST_F(ModulePresets, NothingIsWrittenWhenAVehicleDecoderAnswers) {
    hold(42, 1);
    unit.set_device(*sim::Device::make(QStringLiteral("27")));
    prompts.expect_answer(Answer::Ok); // confirmation
    prompts.expect_answer(Answer::No); // battery question
    prompts.expect_answer(Answer::Ok); // not a module
    run("mnu_Pre_Gattung2");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m731"));
    EXPECT_EQ(rereads, 0);
}

} // namespace
