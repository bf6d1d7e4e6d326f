// Single writes of CV162 on a battery decoder, through the reads they start, against the
// simulated unit: what reaches the decoder and what the reads ask.
#include "readall/read_fixture.h"

#include "editing/cv_editor.h"
#include "platform/settings_store.h"
#include "platform/waits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace velmor::test {
namespace {

using Writes = std::vector<std::pair<int, int>>;

// A battery decoder with image byte 80 set (CV162 may be written singly) on the main window with
// the editor; the read is the real one.
class BatteryWriteTest : public ReadWindowFixture {
  protected:
    BatteryWriteTest() : store(dir.path()) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        s.services.settings = &store;
        s.flags.edit_events_enabled = true;
        editor = install_editing(*form, s);
    }
    ~BatteryWriteTest() override { QLocale::setDefault(QLocale::c()); }

    // A battery decoder read on the main window; battery_reading 407 is 3.5 V, inside the window
    // of CV162 4. CV172 is set to cv172.
    sim::Device& read_battery_decoder(int cv172 = 3) {
        sim::DeviceOptions o;
        o.byte80 = true;
        o.battery_reading = 407;
        sim::Device& d = connect_device("28-battery", o);
        for (const auto& [cv, value] : Writes{{172, cv172}, {173, 5}, {174, 0}, {175, 0}})
            d.write_cv(cv, value);
        d.written_cvs.clear();
        form->Start->click();
        EXPECT_TRUE(s.flags.decoder_read);
        return d;
    }
    void write_single(int cv, const QString& value) {
        editor->select_cv_index(cv - 1);
        ASSERT_EQ(s.current_cv, cv);
        form->CV_Wert->clear();
        QTest::keyClicks(form->CV_Wert, value);
        QTest::keyClick(form->CV_Wert, Qt::Key_Return);
        form->Einzelne_speichern->click();
    }
    Writes written() const {
        Writes w;
        for (const sim::WrittenCv& c : unit->device().written_cvs)
            w.emplace_back(c.cv, c.value);
        return w;
    }
    QString last_message() const {
        const QStringList m = prompts.messages();
        return m.isEmpty() ? QString() : m.last();
    }

    SettingsStore store;
    CvEditor* editor = nullptr;
};

// CV162 written, CV172 aligned with it, the question about the levels, and Timer4's writes: each
// once, and the read after Timer4 asks nothing more.
TEST_F(BatteryWriteTest, Cv162WriteAlignsCv172AndMovesTheLevels) {
    const sim::Device& device = read_battery_decoder();
    prompts.expect_answer(Answer::Ok);  // write CV162?
    prompts.expect_answer(Answer::Ok);  // CV162 written
    prompts.expect_answer(Answer::Ok);  // CV172 follows
    prompts.expect_answer(Answer::Ok);  // write CV172?
    prompts.expect_answer(Answer::Ok);  // CV172 written
    prompts.expect_answer(Answer::Yes); // move the levels?
    write_single(162, "4");
    EXPECT_EQ(written(), (Writes{{162, 4}, {172, 4}}));
    EXPECT_EQ(prompts.messages().value(2), "CV172 c987");
    EXPECT_EQ(prompts.messages().value(5), "m594\r\nm595");
    EXPECT_TRUE(s.read_all.timer4_write_pending);
    EXPECT_TRUE(form->Timer4->isActive());

    ASSERT_TRUE(wait_until([&] { return !s.read_all.timer4_write_pending && !s.unit_busy(); }, 8000));
    // 3.5 V makes CV168 the measured level, 12 steps apart.
    EXPECT_EQ(written(),
              (Writes{{162, 4}, {172, 4}, {167, 205}, {168, 193}, {169, 181}, {170, 169}, {171, 157}}));
    EXPECT_EQ(device.cv_value(168), 193);
    EXPECT_EQ(prompts.messages().count("m594\r\nm595"), 1);
    EXPECT_FALSE(form->Timer4->isActive());
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_TRUE(s.main_list.stringList().contains("CV162 = 4"));
}

// Another device swapped in after the first of the levels went in gets none of the rest and is not
// read: the window keeps the decoder, with the level that went in.
TEST_F(BatteryWriteTest, LevelsStoppedByAnotherDeviceAreNotFollowedByARead) {
    read_battery_decoder();
    unit->swap_after_writes(3, *sim::Device::make(QStringLiteral("80"))); // CV162, CV172, CV167
    for (const Answer a : {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Yes})
        prompts.expect_answer(a);      // as above
    prompts.expect_answer(Answer::Ok); // another device answers now
    prompts.expect_answer(Answer::Ok); // what was left
    write_single(162, "4");
    unit->clear_received();
    ASSERT_TRUE(wait_until([&] { return !s.read_all.timer4_write_pending && !s.unit_busy(); }, 8000));
    EXPECT_EQ(prompts.messages().mid(6), QStringList({"m766", "m640 CV168, CV169, CV170, CV171"}));
    EXPECT_TRUE(unit->device().written_cvs.empty());
    for (const sim::Received& r : unit->received())
        EXPECT_NE(r.what, QStringLiteral("ER"));
    EXPECT_EQ(s.image.decoder_type, 8);
    EXPECT_EQ(s.cv_table.cell(167, 2), "205");
}

// A CV162 write the decoder refused, or one whose read failed, asks nothing of the reads after it:
// no question about the levels, no CV172 written to another decoder.
TEST_F(BatteryWriteTest, Cv162WriteWithoutItsReadLeavesLaterReadsAlone) {
    const struct {
        const char* what;
        const char* fault;
        const char* message; // the link's or the read's report
        Writes written;
    } cases[] = {
        {"refused", "refuse:frame", "m83\r\nCV 162 m94", {}},
        {"its read failed", "wrong-sum:image", "m273", {{162, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read_battery_decoder();
        prompts.clear();
        unit->add_fault(*sim::parse_fault(QLatin1String(c.fault)));
        prompts.expect_answer(Answer::Ok);                            // write CV162?
        if (c.written.size() == 1) prompts.expect_answer(Answer::Ok); // CV162 written
        prompts.expect_answer(Answer::Ok);
        write_single(162, "4");
        unit->clear_faults();
        EXPECT_EQ(last_message(), c.message);
        EXPECT_EQ(written(), c.written);

        // The same decoder again, then another one whose CV172 differs from CV162. A refused
        // value still waited: the new read drops it and says so.
        prompts.clear();
        const QStringList dropped = c.written.empty() ? QStringList{"m746 1"} : QStringList{};
        if (!dropped.isEmpty()) prompts.expect_answer(Answer::Ok);
        form->Start->click();
        EXPECT_TRUE(s.flags.decoder_read);
        read_battery_decoder(2);
        wait_seconds(0.5); // Timer4 would have fired
        EXPECT_EQ(prompts.messages(), dropped);
        EXPECT_EQ(prompts.shown().size(), static_cast<size_t>(dropped.size()));
        EXPECT_TRUE(written().empty());
        EXPECT_FALSE(s.read_all.timer4_write_pending);
        EXPECT_FALSE(form->Timer4->isActive());
    }
}

} // namespace
} // namespace velmor::test
