// The general-function dialog shown and used with the mouse: what the user ticks is what the save
// asks about, writes and reminds of.
#include "evaluation/generell.h"

#include "dialogs/dialog_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace velmor::test {
namespace {

class GenerellByMouse : public ModuleDialogTest {
  protected:
    // A click on the button's indicator, where a user clicks (the widget's middle may lie beside
    // its text).
    static void tick(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
};

TEST_F(GenerellByMouse, TickedLightFunctionIsWrittenWithoutQuestionAndTheKindIsNamed) {
    hold(98, 0);
    hold(100, 16);
    hold(39, 3);
    Generell g(s);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    ASSERT_TRUE(g.No_Function->isChecked());

    tick(g.Wert1[1]);
    // The reset is a group of its own: no evaluation plus the reset after a time.
    EXPECT_TRUE(g.Wert1[1]->isChecked());
    EXPECT_TRUE(g.No_Function->isChecked());
    EXPECT_EQ(g.CV98->text(), "32");

    tick(g.Wert0[5]);
    EXPECT_TRUE(g.Wert0[5]->isChecked());
    EXPECT_FALSE(g.No_Function->isChecked());
    EXPECT_EQ(g.CV98->text(), "48");

    prompts.expect_answer(Answer::Ok); // the turnout reminder only
    QTest::mouseClick(g.Command1, Qt::LeftButton);
    EXPECT_EQ(prompts.messages(), QStringList{"m143"});
    EXPECT_EQ(writes(), QStringList{"98=48"}) << "the light events stay";
    EXPECT_EQ(s.results.evaluation_mode, 16);
    EXPECT_EQ(g.result(), QDialog::Accepted);
}

} // namespace
} // namespace velmor::test
