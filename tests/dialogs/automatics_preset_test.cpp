// The preset loaders of the automatics with the shipped preset lists.
#include "automatics_fixture.h"

#include "dialogs/automatic_presets.h"
#include "dialogs/automatic_record.h"
#include "frame/cv_list_format.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace velmor::test {
namespace {

// A dialog that does what a user would have done in it and closes at once.
std::unique_ptr<QDialog> acting(const std::function<void()>& act) {
    // act runs at once, before the dialog exists. The zero-delay single shot queues accept, so the
    // dialog closes as soon as the code under test runs its event loop.
    act();
    auto d = std::make_unique<QDialog>();
    QTimer::singleShot(0, d.get(), &QDialog::accept);
    return d;
}

// The presets are read from the folder named by VELMOR_DATA_DIR. By default each variant chooser
// picks variant 1, and the explanation chooser picks the shared v1_5 file.
class PresetTest : public AutomaticsTest {
  protected:
    PresetTest() {
        s.services.program_folder = qEnvironmentVariable("VELMOR_DATA_DIR");
        choose(1);
        explanation_chooser(QStringLiteral("CV_exp_v1_5.txt"));
    }
    // The variant chooser picks variant (0: none).
    void choose(int variant, bool advanced = false) {
        // A handler is registered for both the bus and the fire-brigade variant chooser. Each
        // handler writes into the record of its own kind.
        for (const AutomaticKind kind : {AutomaticKind::Bus, AutomaticKind::Fire})
            s.dialogs.add(variant_chooser_form(kind), [this, variant, advanced, kind](Session& ss) {
                // ss is captured by reference. This is sound only because acting runs act before
                // the handler returns.
                return acting([&ss, variant, advanced, kind, this] {
                    ++choosers;
                    AutomaticRecord& r = kind == AutomaticKind::Bus ? ss.automatics.bus : ss.automatics.fire;
                    r.variant = variant;
                    r.settings_set = advanced;
                });
            });
    }
    // The explanation chooser sets file (empty: no path), or is cancelled.
    void explanation_chooser(const QString& file, bool cancel = false) {
        s.dialogs.add(QStringLiteral("Firmware_Auswahl"), [file, cancel](Session& ss) {
            return acting([&ss, file, cancel] {
                // A cancel sets only the flag, and an empty file sets no path, so
                // firmware_help_path keeps whatever it held.
                if (cancel)
                    ss.flags.dialog_cancelled = true;
                else if (!file.isEmpty())
                    ss.preset.firmware_help_path = data_file_path(ss.services.program_folder, file);
            });
        });
    }
    // The menu entry must name an existing preset row, because the result of preset_row is
    // dereferenced without a check.
    void load(const char* entry) { load_automatic_preset(*form, *preset_row(QLatin1String(entry))); }
    // Counts how often a variant chooser ran, which shows whether the loader got past its first
    // question.
    int choosers = 0;
};

struct PresetCase {
    const char* entry;
    int variant;
    int type;
    int cv100, cv111, cv112;
    const char* model_line;
    // The last CV line above the trailing blank, model and blank lines. It is CV139 for the older
    // models and CV160 for VM07 and VM08.
    int last_cv; // the last CV line of the list's layout
};

class PresetLoad : public PresetTest, public ::testing::WithParamInterface<PresetCase> {};

// Beyond the CV values, the test checks that the list ends with a blank line, the model line and a
// blank line. It also checks the write-all mode, the button and window texts, the enabled save
// action, the visible compare action, and that nothing is sent to the unit.
TEST_P(PresetLoad, EachModelAndVariantLoadsItsListInItsOwnLayout) {
    const PresetCase c = GetParam();
    choose(c.variant);
    load(c.entry);
    EXPECT_EQ(s.cv_table.cell(100, 2).toInt(), c.cv100);
    EXPECT_EQ(s.cv_table.cell(111, 2).toInt(), c.cv111);
    EXPECT_EQ(s.cv_table.cell(112, 2).toInt(), c.cv112);
    EXPECT_EQ(s.cv_table.cell(103, 2), "20");
    EXPECT_EQ(s.link.decoder_type, c.type);
    EXPECT_EQ(s.preset.decoder_code, QLatin1String(preset_row(QLatin1String(c.entry))->decoder_code));
    const QStringList lines = s.main_list.stringList();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({" ", QLatin1String(c.model_line), " "}));
    EXPECT_TRUE(lines[lines.size() - 4].startsWith(cv_line_prefix(c.last_cv)))
        << qPrintable(lines[lines.size() - 4]);
    EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
    EXPECT_EQ(form->Alle_speichern->text(), "c887");
    EXPECT_EQ(form->windowTitle(), "V07_31xc889");
    EXPECT_TRUE(form->action("mnu_save")->isEnabled());
    EXPECT_TRUE(form->action("mnu_vergleichen")->isVisible());
    EXPECT_TRUE(unit.received().empty()); // a preset is not written
}

// In these rows, bus variants 2 and 4 give CV111 = 123 and the other rows give 1. Bus presets give
// CV112 = 3, and fire presets give 35 or 99 depending on the row.
INSTANTIATE_TEST_SUITE_P(Table, PresetLoad,
                         ::testing::Values(PresetCase{"mnu_VM04_Bus_08", 1, 0, 15, 1, 3, "m203", 139},
                                           PresetCase{"mnu_VM04_Bus_09", 2, 0, 15, 123, 3, "m204", 139},
                                           PresetCase{"mnu_VM04_FW_08", 3, 0, 10, 1, 35, "m203", 139},
                                           PresetCase{"mnu_VM04_FW_09", 4, 0, 10, 1, 99, "m204", 139},
                                           PresetCase{"mnu_VM05_Bus", 3, 1, 14, 1, 3, "VM05", 139},
                                           PresetCase{"mnu_VM05_FW", 2, 1, 11, 1, 99, "VM05", 139},
                                           PresetCase{"mnu_VM06_Bus", 4, 2, 14, 123, 3, "VM06", 139},
                                           PresetCase{"mnu_VM06_FW", 1, 2, 11, 1, 35, "VM06", 139},
                                           PresetCase{"mnu_VM07_Bus", 2, 7, 15, 123, 3, "VM07", 160},
                                           PresetCase{"mnu_VM07_FW", 3, 7, 10, 1, 35, "VM07", 160},
                                           PresetCase{"mnu_VM08_Bus", 1, 8, 15, 1, 3, "VM08", 160},
                                           PresetCase{"mnu_VM08_FW", 4, 8, 10, 1, 99, "VM08", 160}));

TEST_F(PresetTest, TheListFollowsTheLoadedModelNotTheDecoderBefore) {
    // Type 0 is a model whose list ends at CV139. The CV160 line shows the layout is taken from
    // the VM07 row instead.
    s.link.decoder_type = 0;
    load("mnu_VM07_Bus");
    const QStringList lines = s.main_list.stringList();
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("CV160 = "); }));
}

TEST_F(PresetTest, NoVariantChangesNothing) {
    choose(0);
    const QStringList before = s.main_list.stringList();
    form->Enter_Taste->setVisible(true);
    load("mnu_VM05_FW");
    EXPECT_EQ(s.main_list.stringList(), before);
    // With no variant the load stops early. The decoder type stays 7 rather than VM05's 1, yet
    // Enter_Taste is still hidden.
    EXPECT_EQ(s.link.decoder_type, 7);
    EXPECT_TRUE(form->Enter_Taste->isHidden());
}

TEST_F(PresetTest, GuardBeforeAnyReadReadsTheDecoderOnYes) {
    // An unread decoder with type -1 makes the loader ask m283 first. Yes reads the decoder once
    // and skips the chooser. No goes on to load VM04, whose type is 0.
    s.flags.decoder_read = false;
    s.link.decoder_type = -1;
    prompts.expect_answer(Answer::Yes);
    load("mnu_VM04_Bus_09");
    EXPECT_EQ(prompts.shown().at(0).message.title, "m283");
    EXPECT_EQ(shown().first(), "m20\r\nm21\r\n\r\nm22\r\nm23\r\n");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(choosers, 0);

    prompts.expect_answer(Answer::No);
    load("mnu_VM04_Bus_09");
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(s.link.decoder_type, 0);
    // After a load the session is no longer in its first state: no second question.
    load("mnu_VM04_Bus_09");
    EXPECT_EQ(choosers, 2);
}

TEST_F(PresetTest, CancelledExplanationChooserTakesTheFallbackByLanguage) {
    // Language 3 with a cancelled chooser shows m227 once, takes VM07's English fallback, fills
    // the explanation table from it, and clears the cancel flag again.
    s.settings.language = 3;
    explanation_chooser({}, true);
    prompts.expect_answer(Answer::Ok);
    load("mnu_VM07_FW");
    EXPECT_EQ(shown(), QStringList{"m227"});
    EXPECT_TRUE(s.preset.firmware_help_path.endsWith("/CV_exp_vm07_EN.txt"));
    EXPECT_FALSE(s.explanation_table.line(100, 1).isEmpty());
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

TEST_F(PresetTest, AChooserThatSetsNoPathLeavesNoStalePath) {
    // The first load sets the v1_5 path. The second chooser sets nothing, and the load takes the
    // language 5 fallback for VM08 instead of reusing the old path. Only a cancel shows m227, so
    // no message appears here.
    explanation_chooser(QStringLiteral("CV_exp_v1_5.txt"));
    load("mnu_VM05_Bus");
    EXPECT_TRUE(s.preset.firmware_help_path.endsWith("/CV_exp_v1_5.txt"));
    explanation_chooser({}); // as for the codes "27" and "28"
    s.settings.language = 5;
    load("mnu_VM08_Bus");
    EXPECT_TRUE(s.preset.firmware_help_path.endsWith("/CV_exp_vm08_FR.txt"));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(PresetTest, AdvancedSettingsApplyOnlyToTheirKindAndLoad) {
    // Index 1 maps to CV110 and index 4 to CV103. Index 19 set to -1 chooses the source whose bits
    // within 28 are 24. choose(2, true) marks the bus record as set, so it is applied.
    AutomaticSettings r{};
    r[1] = 12;
    r[4] = 30;
    r[19] = -1;
    s.automatics.bus.settings = r;
    choose(2, true);
    load("mnu_VM07_Bus");
    EXPECT_EQ(s.cv_table.cell(110, 2), "12");
    EXPECT_EQ(s.cv_table.cell(103, 2), "30");
    EXPECT_EQ(s.cv_table.cell(21, 2).toInt() & 28, 24);
    // A later fire-brigade load with a plain choice keeps the preset's own values.
    choose(1, false);
    load("mnu_VM07_FW");
    EXPECT_EQ(s.cv_table.cell(110, 2), "10");
    EXPECT_EQ(s.cv_table.cell(103, 2), "20");
    EXPECT_EQ(s.cv_table.cell(112, 2), "35");
}

TEST_F(PresetTest, MenuEntriesRunTheirLoader) {
    // Variant 3 with VM06 fire gives decoder type 2 and CV100 = 10, the same values as the table
    // row.
    choose(3);
    QAction* entry = form->action("mnu_VM06_FW");
    entry->setEnabled(true); // hidden and disabled in the window's design
    entry->trigger();
    EXPECT_EQ(s.link.decoder_type, 2);
    EXPECT_EQ(s.cv_table.cell(100, 2), "10");
}

} // namespace
} // namespace velmor::test
