/*
 * Tests how CV39 maps to a turnout kind, how CV97 maps to a return time, and the Weiche and
 * Korrektur dialogs. When Weiche saves, it writes CV39. Using the CV40 and CV41 values from its
 * first read, it then shows a message and opens the matching correction dialog for each one that
 * does not fit the new kind, and writes whatever code that dialog leaves in the session results.
 * The correction dialogs the test registers record their showing, check that Weiche is disabled,
 * and set the results. The Korrektur cases check which options are offered and preselected, and
 * what Change and Cancel leave behind.
 */
#include "dialogs/dialog_fixture.h"

#include "turnout/korrektur.h"
#include "turnout/turnout_logic.h"
#include "turnout/weiche.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace velmor;
using namespace velmor::test;

namespace {

// Worked from the results: 3 and 7 give 3, 2 and 6 give 2, 4 and 5 give 4, while 1, 8, 0 and
// values past a byte give 0. Fractions resolve as "2.5" to 2 and "3.5" to 4.
TEST(TurnoutKind, PresetFollowsTheBitsInOrder) {
    const std::pair<const char*, int> cases[] = {
        {"2", 2}, {"3", 3}, {"4", 4}, {"6", 2},   {"7", 3},   {"5", 4},   {"1", 0},  {"8", 0},
        {"0", 0}, {"", 0},  {"x", 0}, {"2.5", 2}, {"3.5", 4}, {"258", 0}, {"-2", 0},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(turnout_kind_preset(QString::fromLatin1(text)), kind) << text;
}

// Seconds are CV97 × 0.07 with no trailing zeros, so 100 gives "7" and 15 gives "1.05".
TEST(TurnoutKind, ReturnTimeInSeconds) {
    const std::pair<int, const char*> cases[] = {{100, "7"}, {15, "1.05"}, {255, "17.85"}, {1, "0.07"}};
    for (const auto& [cv97, text] : cases)
        EXPECT_EQ(return_time_text(cv97),
                  QString::fromLatin1(text).replace(u'.', QLocale::system().decimalPoint()))
            << cv97;
}

// The module answers; the correction dialogs are stand-ins that record their showing, check that the
// turnout dialog is locked meanwhile, and choose the code the test gives (or cancel).
class WeicheTest : public ModuleDialogTest {
  protected:
    // Registers a dialog factory under each of the names Korrektur40 and Korrektur41. Each built
    // dialog postpones its work by a zero-delay timer, so the work runs inside the dialog's own
    // event loop. An empty code rejects the dialog and leaves correction_changed false.
    void correction_answers(std::optional<int> cv40, std::optional<int> cv41) {
        for (const auto& [cv, code] : {std::pair{40, cv40}, std::pair{41, cv41}}) {
            s.dialogs.add(QStringLiteral("Korrektur%1").arg(cv), [this, cv, code](Session& session) {
                auto d = std::make_unique<QDialog>();
                // The raw pointer is captured because ownership passes to the caller. Using the
                // dialog as context drops the timer if the dialog is destroyed first.
                QTimer::singleShot(0, d.get(), [this, cv, code, &session, raw = d.get()] {
                    shown << QStringLiteral("Korrektur%1").arg(cv);
                    locked_meanwhile = locked_meanwhile && dialog && !dialog->isEnabled();
                    session.results.correction_changed = code.has_value();
                    if (code)
                        (cv == 40 ? session.results.cv40_correction : session.results.cv41_correction) =
                            *code;
                    raw->done(code ? QDialog::Accepted : QDialog::Rejected);
                });
                return d;
            });
        }
    }
    QStringList shown;
    bool locked_meanwhile = true;
    // Points at the Weiche under test during a case. A correction shown while it is null turns
    // locked_meanwhile false.
    Weiche* dialog = nullptr;
};

// For example, with kind 3 chosen, CV40 = 0 and CV41 = 4, only CV40 fails its check: message m178
// appears, Korrektur40 returns 8, and 40=8 follows 39=3. A typed 7 is written without any check
// and with a single read, while "3,5" writes nothing and the dialog stays open.
TEST_F(WeicheTest, SaveWritesTheKindAndCorrectsPositionsThatDoNotFit) {
    const struct {
        int stored;        // CV39 before
        int option;        // 0: none chosen
        const char* typed; // text typed into CV39, or nothing
        int cv40, cv41;    // held by the module
        std::optional<int> correction40, correction41;
        QStringList writes;
        QStringList notices; // messages besides the write confirmations
        QStringList corrections;
        int reads;
    } cases[] = {
        {2, 3, nullptr, 4, 2, {}, {}, {"39=3"}, {}, {}, 2},
        {2, 3, nullptr, 0, 4, 8, {}, {"39=3", "40=8"}, {"m178"}, {"Korrektur40"}, 2},
        {3, 4, nullptr, 16, 0, {}, 64, {"39=4", "41=64"}, {"m179"}, {"Korrektur41"}, 2},
        {3, 2, nullptr, 1, 1, {}, {}, {"39=2"}, {}, {}, 2},
        {2, 3, nullptr, 5, 2, {}, {}, {"39=3"}, {}, {}, 2}, // inside the span though no position code
        {0, 0, "4", 32, 128, {}, {}, {"39=4"}, {}, {}, 2},
        {0, 0, "7", 0, 0, {}, {}, {"39=7"}, {}, {}, 1}, // no kind read back: no check, one read
        {0, 0, "3,5", 4, 4, {}, {}, {}, {}, {}, 0},     // no number: nothing written, stays open
        {2, 0, "4", 0, 1, {}, {}, {"39=2"}, {}, {}, 2}, // the preselected option wins over typed text
        // Both checks use the first read: the corrected CV40 does not spare CV41 its check.
        {2, 4, nullptr, 0, 1, 16, {}, {"39=4", "40=16"}, {"m178", "m179"}, {"Korrektur40", "Korrektur41"}, 2},
        // A correction dialog left without a change writes nothing.
        {2, 3, nullptr, 0, 2, {}, {}, {"39=3"}, {"m178"}, {"Korrektur40"}, 2},
    };
    for (const auto& c : cases) {
        const QString name =
            QStringLiteral("%1 %2 %3").arg(c.stored).arg(c.option).arg(QLatin1String(c.typed));
        hold(39, c.stored);
        hold(40, c.cv40);
        hold(41, c.cv41);
        rereads = 0;
        shown.clear();
        correction_answers(c.correction40, c.correction41);
        Weiche w(s);
        dialog = &w;
        w.show();
        if (c.option) w.Wert0[c.option]->click();
        if (c.typed) w.CV39->setText(QString::fromLatin1(c.typed));
        prompts.clear();
        // Queues one Ok for each write confirmation and each notice. The confirmations start with
        // "CV " and are filtered out below.
        for (qsizetype i = 0; i < c.writes.size() + c.notices.size(); ++i)
            prompts.expect_answer(Answer::Ok);
        w.Command1->click();
        EXPECT_EQ(writes(), c.writes) << name;
        EXPECT_EQ(rereads, c.reads) << name;
        EXPECT_EQ(shown, c.corrections) << name;
        QStringList notices;
        for (const QString& m : prompts.messages())
            if (!m.startsWith(u"CV ")) notices << m;
        EXPECT_EQ(notices, c.notices) << name;
        // The dialog stays open exactly when nothing was written, and closes accepted otherwise.
        EXPECT_EQ(w.isVisible(), c.writes.isEmpty()) << name;
        if (!c.writes.isEmpty()) {
            EXPECT_EQ(w.result(), QDialog::Accepted) << name;
        }
        EXPECT_TRUE(locked_meanwhile) << name;
        EXPECT_TRUE(w.isEnabled()) << name;
        unit.device().written_cvs.clear();
        dialog = nullptr;
    }
}

// The box shows the stored text, or "0" when nothing is stored, and the option for the stored kind
// is checked. Clicking an option copies its kind, here 3, into the box.
TEST_F(WeicheTest, OpensWithTheStoredKindAndCopiesAChoiceIntoTheBox) {
    const std::pair<const char*, int> cases[] = {{"6", 2}, {"7", 3}, {"4", 4}, {"1", 0}, {"", 0}};
    for (const auto& [stored, option] : cases) {
        s.cv_table.set(39, 2, QString::fromLatin1(stored));
        Weiche w(s);
        EXPECT_EQ(w.CV39->text(), *stored ? QString::fromLatin1(stored) : QStringLiteral("0")) << stored;
        for (int k = 2; k <= 4; ++k)
            EXPECT_EQ(w.Wert0[k]->isChecked(), k == option) << stored << " " << k;
        w.Wert0[3]->click();
        EXPECT_EQ(w.CV39->text(), QStringLiteral("3"));
    }
}

// In the first case the CV39 write is refused: only the link's message appears, with no write and
// no read. In the second case CV39 is written and the correction write to CV40 is refused; CV40
// keeps 0, a read still follows, and correction_changed ends up false.
TEST_F(WeicheTest, AWriteTheModuleRefusesEndsTheSequence) {
    hold(39, 2);
    hold(40, 0);
    hold(41, 0);
    const struct {
        bool refuse_kind; // else the start position's correction is refused
        int messages;     // confirmations, notices and the link's refusal
        QStringList writes;
        int reads;
    } cases[] = {{true, 1, {}, 0}, {false, 3, {"39=3"}, 1}};
    for (const auto& c : cases) {
        rereads = 0;
        // Registered again in each iteration. CV40 = 0 does not fit kind 3, so the second case
        // reaches this dialog, which refuses the next frame before accepting.
        s.dialogs.add(QStringLiteral("Korrektur40"), [this](Session& session) {
            auto d = std::make_unique<QDialog>();
            QTimer::singleShot(0, d.get(), [this, &session, raw = d.get()] {
                session.results.correction_changed = true;
                session.results.cv40_correction = 8;
                refuse_next_frame();
                raw->done(QDialog::Accepted);
            });
            return d;
        });
        Weiche w(s);
        w.show();
        w.Wert0[3]->click();
        if (c.refuse_kind) refuse_next_frame();
        for (int i = 0; i < c.messages; ++i)
            prompts.expect_answer(Answer::Ok);
        w.Command1->click();
        EXPECT_TRUE(w.isVisible()) << c.refuse_kind;
        EXPECT_EQ(rereads, c.reads) << c.refuse_kind;
        EXPECT_EQ(writes(), c.writes) << c.refuse_kind;
        EXPECT_EQ(held(40), 0);
        EXPECT_FALSE(s.results.correction_changed);
        unit.device().written_cvs.clear();
        w.Command2->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

// Without data read from the decoder, the dialog shows an information message, writes nothing and
// closes rejected.
TEST_F(WeicheTest, WithoutModuleDataNothingIsWritten) {
    s.flags.decoder_read = false;
    Weiche w(s);
    w.show();
    w.Wert0[4]->click();
    prompts.expect_answer(Answer::Ok);
    w.Command1->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.text, QStringLiteral("m180\r\nm181"));
    EXPECT_EQ(prompts.shown()[0].message.icon, Icon::Information);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(WeicheTest, TheCloseBoxCancels) {
    Weiche w(s);
    w.show();
    w.Wert0[4]->click();
    w.close();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(writes().isEmpty());
}

// The correction dialogs against the CV table and the main list.
class KorrekturTest : public ModuleDialogTest {};

// Kind 2 enables options 0 and 1, kind 3 enables 2 to 4, kind 4 enables 5 to 8, and other kinds
// enable none. The stored value is preselected unless a queued value appears in brackets; that
// check applies only to the three-way kind, so kind 4 still preselects option 6 for 32. Building
// the dialog clears correction_changed.
TEST_F(KorrekturTest, OffersThePositionsOfTheKindAndPreselectsTheStoredOne) {
    const struct {
        int cv;
        const char* kind;
        int value;
        bool queued; // the main list's line shows a value waiting in brackets
        std::vector<int> enabled;
        int selected; // -1: none
        const char* title;
        const char* label1;
    } cases[] = {
        {40, "2", 1, false, {0, 1}, 1, "c399", "CV39 c400"},
        {40, "2", 7, false, {0, 1}, -1, "c399", "CV39 c400"},
        {41, "3", 0, false, {2, 3, 4}, -1, "c417", "CV39 = c419"},
        {40, "3", 4, false, {2, 3, 4}, 3, "c399", "CV39 c401"},
        {40, "3", 4, true, {2, 3, 4}, -1, "c399", "CV39 c401"},
        {40, "4", 32, true, {5, 6, 7, 8}, 6, "c399", "CV39 c402"}, // only three-way looks at the list
        {41, "4", 128, false, {5, 6, 7, 8}, 8, "c417", "CV39 = c420"},
        {40, "0", 0, false, {}, -1, "c387", "CV39"},
        {41, "", 0, false, {}, -1, "c405", "CV39"},
    };
    for (const auto& c : cases) {
        const QString name =
            QStringLiteral("CV%1 kind %2 value %3").arg(c.cv).arg(QLatin1String(c.kind)).arg(c.value);
        s.cv_table.set(39, 2, QString::fromLatin1(c.kind));
        hold(c.cv, c.value);
        if (c.queued) {
            QStringList lines = s.main_list.stringList();
            // The main list's line for CV n sits at index n − 1.
            lines[c.cv - 1] += QStringLiteral(" [8]");
            s.main_list.setStringList(lines);
        }
        s.results.correction_changed = true;
        Korrektur k(s, c.cv);
        EXPECT_FALSE(s.results.correction_changed) << name;
        EXPECT_EQ(k.windowTitle(), QLatin1String(c.title)) << name;
        EXPECT_EQ(k.Label1->text(), QLatin1String(c.label1)) << name;
        if (!c.enabled.empty()) {
            EXPECT_EQ(k.Label2->text(), QStringLiteral("CV%1 = %2").arg(c.cv).arg(c.value)) << name;
        }
        for (int i = 0; i < 9; ++i) {
            const bool enabled = std::find(c.enabled.begin(), c.enabled.end(), i) != c.enabled.end();
            EXPECT_EQ(k.Option1[i]->isEnabled(), enabled) << name << " option " << i;
            EXPECT_EQ(k.Option1[i]->isChecked(), i == c.selected) << name << " option " << i;
            EXPECT_EQ(k.Option1[i]->text(), QStringLiteral("c%1").arg((c.cv == 40 ? 388 : 406) + i));
        }
        // Called after each case so the next case starts from refilled tables rather than the
        // bracketed line.
        fill_tables();
    }
}

// Change stores the code for the chosen or preselected position. On two-way, nothing chosen gives
// 0, and CV41 option 7 gives 64. On three-way with nothing chosen it asks a Yes/No question with
// default button 2: No keeps the dialog open and Yes closes it, and neither sets
// correction_changed.
TEST_F(KorrekturTest, ChangeLeavesTheCodeForTheCaller) {
    const struct {
        int cv;
        const char* kind;
        int value;
        int choose;                     // option clicked, -1 none
        std::optional<Answer> question; // answer to messages 186 and 187 when they are asked
        int result;
        bool changed;
        bool stays_open;
    } cases[] = {
        {40, "2", 1, -1, {}, 1, true, false},
        {40, "2", 7, -1, {}, 0, true, false}, // two-way: nothing chosen means position 2
        {41, "4", 16, 7, {}, 64, true, false},
        {41, "3", 0, -1, Answer::No, 0, false, true},
        {41, "3", 0, -1, Answer::Yes, 0, false, false},
        {40, "0", 0, -1, {}, 0, true, false},
        {40, "1", 0, -1, {}, 0, true, false},
    };
    for (const auto& c : cases) {
        const QString name =
            QStringLiteral("CV%1 kind %2 option %3").arg(c.cv).arg(QLatin1String(c.kind)).arg(c.choose);
        s.cv_table.set(39, 2, QString::fromLatin1(c.kind));
        hold(c.cv, c.value);
        // Both results start at 99, so a case shows whether Change wrote its result.
        s.results.cv40_correction = s.results.cv41_correction = 99;
        Korrektur k(s, c.cv);
        k.show();
        if (c.choose >= 0) k.Option1[c.choose]->click();
        prompts.clear();
        if (c.question) prompts.expect_answer(*c.question);
        k.Command1->click();
        if (c.question) {
            ASSERT_EQ(prompts.shown().size(), 1u) << name;
            EXPECT_EQ(prompts.shown()[0].message.text, QStringLiteral("m186\r\nm187"));
            EXPECT_EQ(prompts.shown()[0].message.buttons, Buttons::YesNo);
            EXPECT_EQ(prompts.shown()[0].message.default_button, 2);
        }
        EXPECT_EQ(c.cv == 40 ? s.results.cv40_correction : s.results.cv41_correction, c.result) << name;
        EXPECT_EQ(s.results.correction_changed, c.changed) << name;
        EXPECT_EQ(k.isVisible(), c.stays_open) << name;
    }
}

// An earlier result of 32 survives the option clicked before Cancel or the close box, and
// correction_changed stays false.
TEST_F(KorrekturTest, CancelKeepsAnEarlierResultButChangesNothing) {
    s.cv_table.set(39, 2, "4");
    s.results.cv40_correction = 32;
    for (const bool close_box : {false, true}) {
        Korrektur k(s, 40);
        k.show();
        k.Option1[8]->click();
        if (close_box)
            k.close();
        else
            k.Command2->click();
        EXPECT_EQ(s.results.cv40_correction, 32);
        EXPECT_FALSE(s.results.correction_changed);
        EXPECT_FALSE(k.isVisible());
    }
}

} // namespace
