// The comparison window: expert mode, the file choices and printing.
#include "compare_fixture.h"

#include "compare/vergleichen.h"
#include "frame/secret_settings.h"
#include "help/help_fixture.h"
#include "platform/settings_store.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace velmor;
using namespace velmor::test;

namespace {

// Settings live in the test's temporary directory, and the session's settings service points at
// them. VELMOR_PRINT_PDF makes printing write to the pdf path without a print dialog. The
// destructor unsets it so that later tests do not inherit it.
class VergleichenTest : public CompareTest {
  protected:
    VergleichenTest() : settings(dir.path()) {
        s.services.settings = &settings;
        pdf = dir.filePath("printed.pdf");
        qputenv("VELMOR_PRINT_PDF", pdf.toLocal8Bit());
    }
    ~VergleichenTest() override { qunsetenv("VELMOR_PRINT_PDF"); }
    // The stored expert flag, read from the "Parameter" section under key "Expert".
    QString expert_setting() const {
        return settings.get_setting(kAppTitle, QStringLiteral("Parameter"), QStringLiteral("Expert"));
    }
    // Texts of the list rows, in display order.
    static QStringList items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    SettingsStore settings;
    QString pdf;
};

} // namespace

TEST_F(VergleichenTest, OpensWithItsTextsTicksAndTheModuleEntryOnlyForAModule) {
    // Decoder types 7 and 80 crossed with expert values 0 and 3. Any nonzero expert value ticks
    // "on", and only type 80 shows the extra list entry. The texts are the keys as the fixture
    // supplies them, and the result list starts empty.
    for (int type : {7, 80}) {
        for (int expert : {0, 3}) {
            s.link.decoder_type = type;
            s.settings.expert_mode = expert;
            Vergleichen form(s);
            EXPECT_EQ(form.windowTitle(), "c812");
            EXPECT_EQ(form.Label1[0]->text(), "c815");
            EXPECT_EQ(form.Label1[1]->text(), "c816");
            EXPECT_EQ(form.Command2->text(), "c814");
            EXPECT_EQ(form.mnu_VM04->text(), "m829");
            EXPECT_EQ(form.mnu_expert_aus->text(), "m832");
            EXPECT_EQ(form.mnu_velmor_zr_list->isVisible(), type == 80);
            EXPECT_EQ(form.mnu_expert_ein->isChecked(), expert != 0);
            EXPECT_EQ(form.mnu_expert_aus->isChecked(), expert == 0);
            EXPECT_EQ(form.List1->count(), 0);
        }
    }
}

TEST_F(VergleichenTest, ExpertModeTakesThePasswordExactly) {
    Vergleichen form(s);
    // Each wrong entry leaves expert mode off: lower case, a trailing blank, an empty text and a
    // cancelled prompt. Each one shows message m236, so four in all.
    for (const std::optional<QString>& wrong :
         {std::optional<QString>("tovu"), std::optional<QString>("Tovu "), std::optional<QString>(""),
          std::optional<QString>()}) {
        prompts.expect_text(wrong);
        prompts.expect_answer(Answer::Ok);
        form.mnu_expert_ein->trigger();
        EXPECT_EQ(s.settings.expert_mode, 0);
        EXPECT_FALSE(form.mnu_expert_ein->isChecked());
        EXPECT_TRUE(form.mnu_expert_aus->isChecked());
    }
    EXPECT_EQ(prompts.messages(), QStringList(4, "m236"));
    EXPECT_NE(expert_setting(), "1");
    // Each password question uses prompt m833.
    EXPECT_EQ(prompts.shown()[0].prompt, "m833");

    prompts.clear();
    prompts.expect_text("Tovu");
    form.mnu_expert_ein->trigger();
    // The right password sets expert mode to 1 in the session and stores "1" in the settings.
    EXPECT_EQ(s.settings.expert_mode, 1);
    EXPECT_EQ(expert_setting(), "1");
    EXPECT_TRUE(form.mnu_expert_ein->isChecked());
    EXPECT_FALSE(form.mnu_expert_aus->isChecked());
    // The password is kept salted for this installation, not in the clear.
    const QString stored = settings.get_setting(kAppTitle, "Parameter", secret_key(Secret::ExpertPassword));
    EXPECT_FALSE(stored.contains("Tovu"));
    // The salt is the text before the first ':' of the stored record. Rebuilding the record from
    // the password and that salt must give the stored text again.
    EXPECT_EQ(stored, secret_record("Tovu", stored.section(u':', 0, 0)));

    // On already: no question, nothing changes but the ticks.
    form.mnu_expert_ein->trigger();
    EXPECT_TRUE(form.mnu_expert_ein->isChecked());
    // Only the one password prompt since clear(), so turning it on again asks nothing.
    EXPECT_EQ(prompts.shown().size(), 1u);

    // A new opening shows it on; off is stored at once.
    Vergleichen again(s);
    EXPECT_TRUE(again.mnu_expert_ein->isChecked());
    again.mnu_expert_aus->trigger();
    EXPECT_EQ(s.settings.expert_mode, 0);
    EXPECT_EQ(expert_setting(), "0");
    EXPECT_TRUE(again.mnu_expert_aus->isChecked());
    EXPECT_FALSE(again.mnu_expert_ein->isChecked());
}

// A cancelled open dialog shows no message, leaves the list as it was and empties list_file_path.
// A name left as "*.vmr" shows message m223, and the list is still unchanged.
TEST_F(VergleichenTest, FileChoicesCancelledOrRefused) {
    Vergleichen form(s);
    form.List1->addItem("earlier");
    s.files.list_file_path = "/x/open.vmr";
    prompts.expect_text(std::nullopt); // open dialog cancelled: nothing is said
    form.mnu_saved->trigger();
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(items(form.List1), QStringList{"earlier"});
    EXPECT_TRUE(s.files.list_file_path.isEmpty());
    prompts.expect_text("*.vmr"); // a name left as the pattern is told
    prompts.expect_answer(Answer::Ok);
    form.mnu_saved->trigger();
    EXPECT_EQ(prompts.messages(), QStringList{"m223"});
    EXPECT_EQ(items(form.List1), QStringList{"earlier"});

    // The second of two dialogs cancelled, then left as the pattern.
    prompts.clear();
    // The two-list entry asks for the files in turn, with prompts m438 and m439. Cancelling the
    // second shows no message.
    prompts.expect_text(write("a.vmr", saved_list(182, {})));
    prompts.expect_text(std::nullopt);
    form.mnu_saved_2->trigger();
    EXPECT_EQ(prompts.shown()[0].prompt, "m438");
    EXPECT_EQ(prompts.shown()[1].prompt, "m439");
    EXPECT_EQ(prompts.messages(), QStringList());
    prompts.expect_text(dir.filePath("a.vmr"));
    prompts.expect_text("*.vmr");
    prompts.expect_answer(Answer::Ok);
    form.mnu_saved_2->trigger();
    EXPECT_EQ(prompts.messages(), QStringList{"m223"});
    EXPECT_EQ(items(form.List1), QStringList{"earlier"});

    // A list of another decoder closes the window.
    prompts.clear();
    // The window is shown first so that its closing can be seen through isVisible and result().
    form.show();
    prompts.expect_text(write("b.vmr", saved_list(182, {.reply = "28"})));
    prompts.expect_answer(Answer::Ok);
    form.mnu_saved->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(VergleichenTest, ShowsAComparisonAndPrintsIt) {
    Vergleichen form(s);
    // The decoder's values go on the left, and the right heading becomes the list's file name. The
    // left heading keeps its text.
    prompts.expect_text(write("bus.vmr", saved_list(182, {}, {{29, "6"}})));
    form.mnu_saved->trigger();
    EXPECT_EQ(form.Label1[1]->text(), "bus.vmr");
    EXPECT_EQ(form.Label1[0]->text(), "c815");
    const QStringList shown = items(form.List1);
    ASSERT_GE(shown.size(), 3);
    EXPECT_TRUE(shown[1].startsWith("CV29 = 29 ")) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].endsWith(" 6"));
    // The right column starts where the window's font measures the column.
    EXPECT_GE(form.text_width(shown[1].chopped(1)), kColumnTwips);
    EXPECT_LT(form.text_width(shown[1].chopped(2)), kColumnTwips);

    // No heading: nothing printed, nothing said.
    prompts.expect_text(QString());
    form.Command2->click();
    prompts.expect_text(std::nullopt);
    form.Command2->click();
    // Cancel in the print dialog prints nothing.
    qunsetenv("VELMOR_PRINT_PDF"); // to a printer: the print dialog is asked
    prompts.expect_text("Bus 7");
    // Without VELMOR_PRINT_PDF the print dialog is used; refusing it leaves no PDF file.
    prompts.expect_print(false);
    form.Command2->click();
    EXPECT_FALSE(QFile::exists(pdf));
    qputenv("VELMOR_PRINT_PDF", pdf.toLocal8Bit());

    prompts.expect_text("Bus 7");
    form.Command2->click();
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The printed page has the heading, then the column header, then the same comparison lines as
    // the window. The last line is the model line.
    const QStringList printed = pdf_lines(pdf);
    ASSERT_GE(printed.size(), 4);
    EXPECT_EQ(printed[0], "Bus 7");
    EXPECT_EQ(printed[1], "m444 c816");
    EXPECT_EQ(printed[2], "CV29 = 29 6");
    EXPECT_TRUE(printed.contains("m834"));
    EXPECT_EQ(printed.last(), "VM07 VM07");
    // After printing, the first row of the list is current.
    EXPECT_EQ(form.List1->currentRow(), 0);
}

// The printed column headings are those the window shows: the two file names of two lists.
TEST_F(VergleichenTest, TwoListsArePrintedUnderTheirFileNames) {
    Vergleichen form(s);
    prompts.expect_text(write("erste.vmr", saved_list(182, {}, {{29, "6"}})));
    prompts.expect_text(write("zweite.vmr", saved_list(182, {})));
    form.mnu_saved_2->trigger();
    // With two lists, both headings carry the file names as tooltips. The first list is on the
    // left, so CV29 prints as 6 against 29.
    EXPECT_EQ(form.Label1[0]->toolTip(), "erste.vmr");
    EXPECT_EQ(form.Label1[1]->toolTip(), "zweite.vmr");
    prompts.expect_text("Zwei Listen");
    form.Command2->click();
    QStringList printed = pdf_lines(pdf);
    ASSERT_GE(printed.size(), 4);
    EXPECT_EQ(printed[1], "erste.vmr zweite.vmr");
    EXPECT_EQ(printed[2], "CV29 = 6 29");
    EXPECT_TRUE(printed.contains("m441 m441")) << "the identity row as the window shows it";

    // Against the decoder again: the decoder's values on the left.
    prompts.expect_text(write("bus.vmr", saved_list(182, {}, {{29, "6"}})));
    form.mnu_saved->trigger();
    prompts.expect_text("Bus");
    form.Command2->click();
    printed = pdf_lines(pdf);
    ASSERT_GE(printed.size(), 2);
    // Comparing with the decoder again puts the decoder header back on the printout.
    EXPECT_EQ(printed[1], "m444 c816");
    EXPECT_TRUE(printed.contains("m834"));
}

TEST_F(VergleichenTest, AnEmptyWindowPrintsThatNothingWasCompared) {
    Vergleichen form(s);
    prompts.expect_text("Leer");
    form.Command2->click();
    EXPECT_TRUE(prompts.messages().isEmpty());
    // An empty window still prints the heading and header, followed by line m838.
    EXPECT_EQ(pdf_lines(pdf), (QStringList{"Leer", "m444 c816", "m838"}));
}

TEST(ComparisonPrint, HeadingThreeEmptyLinesHeaderAndLines) {
    Session s;
    fill_editing_texts(s);
    EXPECT_EQ(comparison_print_lines(s, "H", {"a", "b"}, char_width),
              (QStringList{"H", "", "", "", col("m444", "c816"), "", "a", "b"}));
    EXPECT_EQ(comparison_print_lines(s, "H", {}, char_width),
              (QStringList{"H", "", "", "", col("m444", "c816"), "", "m838"}));
}
