// What the vehicle dialogs share: they write only into a decoder of the type read.
#include "dialog_fixture.h"

#include "dialogs/automatics_commands.h"
#include "dialogs/blaulicht.h"
#include "dialogs/bremsen.h"
#include "dialogs/dcc_adresse.h"
#include "dialogs/lichtfunktion.h"
#include "dialogs/pre_fahrstufen.h"
#include "dialogs/stop_automatic_form.h"
#include "dialogs/tsop.h"
#include "frame/hauptform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

namespace velmor::test {
namespace {

class VehicleWrites : public DialogTest {
  protected:
    VehicleWrites() {
        s.procedures.read_all_cvs = [] {};
        // The VM07 as read: every dialog below would write these values back.
        const std::pair<int, int> held[] = {{1, 3},     {3, 4},    {21, 6},   {24, 131}, {29, 0},  {32, 0},
                                            {33, 78},   {34, 23},  {35, 76},  {36, 255}, {37, 70}, {48, 4},
                                            {52, 142},  {53, 100}, {54, 200}, {60, 3},   {61, 2},  {111, 1},
                                            {112, 200}, {136, 20}, {137, 75}};
        for (const auto& [cv, value] : held)
            hold(cv, value);
    }
};

// Opens a dialog, which is a D, for the test to save.
template <class D> std::function<std::unique_ptr<QWidget>(Session&)> open() {
    return [](Session& s) { return std::make_unique<D>(s); };
}

// Saves of the dialogs, as the user clicks them.
void save_brakes(QWidget& d) {
    static_cast<Bremsen&>(d).OKButton->click();
}
void save_dcc_address(QWidget& w) {
    auto& d = static_cast<DCC_Adresse&>(w);
    d.Erste_Adresse->setText(QStringLiteral("5"));
    d.Command1->click();
}
void save_one_blue_light(QWidget& d) {
    static_cast<Blaulicht&>(d).lights[2].save->click();
}
void save_speed_preset(QWidget& w) {
    auto& d = static_cast<Pre_Fahrstufen&>(w);
    d.Fahrstufe1->setText(QStringLiteral("20"));
    d.Fahrstufe28->setText(QStringLiteral("130"));
    d.Command1_Click();
}
void save_light_functions(QWidget& d) {
    static_cast<Lichtfunktion&>(d).Command2->click();
}

TEST_F(VehicleWrites, NothingIsWrittenWhenAnotherDeviceAnswersThanTheDecoderRead) {
    struct Case {
        const char* name;
        const char* device; // what answers once the dialog is open
        std::function<std::unique_ptr<QWidget>(Session&)> open;
        std::function<void(QWidget&)> save;
        std::vector<Answer> questions; // answered before the writes would start
    };
    const auto main_window = [](Session& s) { return std::make_unique<Hauptform>(s); };
    const auto menu = [](void (*command)(Hauptform&)) {
        return [command](QWidget& w) { command(static_cast<Hauptform&>(w)); };
    };
    const Case cases[] = {
        {"brakes", "80", open<Bremsen>(), save_brakes, {}},
        {"brakes, a VM08", "28", open<Bremsen>(), save_brakes, {}},
        {"DCC address", "80", open<DCC_Adresse>(), save_dcc_address, {}},
        {"blue lights",
         "80",
         open<Blaulicht>(),
         [](QWidget& d) { static_cast<Blaulicht&>(d).Speichern->click(); },
         {}},
        {"one blue light", "28", open<Blaulicht>(), save_one_blue_light, {}},
        {"bus-stop automatic",
         "80",
         open<Busautomatik>(),
         [](QWidget& d) { static_cast<Busautomatik&>(d).cmdOK->click(); },
         {Answer::Yes}},
        {"fire-brigade automatic",
         "80",
         open<FW_automatik>(),
         [](QWidget& d) { static_cast<FW_automatik&>(d).cmdOK->click(); },
         {Answer::Yes}},
        {"bus-stop automatic off", "80", main_window, menu(mnu_bus_clear_Click), {Answer::Yes}},
        {"fire-brigade automatic off", "80", main_window, menu(mnu_feuerwehr_clear_Click), {Answer::Yes}},
        {"speed-step preset", "80", open<Pre_Fahrstufen>(), save_speed_preset, {}},
        {"light functions", "80", open<Lichtfunktion>(), save_light_functions, {}},
        {"infrared source",
         "80",
         open<TSOP>(),
         [](QWidget& w) {
             auto& d = static_cast<TSOP&>(w);
             d.Option1[2]->click();
             d.Command2->click();
         },
         {}},
    };
    const sim::Device vm07 = unit.device();
    for (const Case& c : cases) {
        unit.set_device(vm07);
        prompts.clear();
        const std::unique_ptr<QWidget> d = c.open(s);
        d->show();
        unit.set_device(*sim::Device::make(QLatin1String(c.device)));
        for (const Answer a : c.questions)
            prompts.expect_answer(a);
        prompts.expect_answer(Answer::Ok); // not the decoder read
        c.save(*d);
        EXPECT_TRUE(writes().isEmpty()) << c.name << ": " << writes().join(u' ').toStdString();
        // Told once, and no success or list of unwritten CVs follows.
        EXPECT_EQ(prompts.messages().value(prompts.messages().size() - 1), QStringLiteral("m215")) << c.name;
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("m215")).size(), 1) << c.name;
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("m640")), QStringList()) << c.name;
        if (auto* dialog = qobject_cast<QDialog*>(d.get())) {
            EXPECT_NE(dialog->result(), QDialog::Accepted) << c.name;
        }
    }
}

// A device swapped in behind the unit right after the first write of a save gets none of the rest:
// the user is told that another device answers now, after writes that went in, and which CVs were
// left, and no success follows.
TEST_F(VehicleWrites, ADeviceSwappedInBetweenTwoWritesGetsNoneOfTheRest) {
    struct Case {
        const char* name;
        const char* device; // what answers from right after the first write
        std::function<std::unique_ptr<QWidget>(Session&)> open;
        std::function<void(QWidget&)> save;
        QStringList told; // the messages of the save
        int after = 1;    // the writes the VM07 takes before the swap
    };
    const QString other = QStringLiteral("m766");
    const auto left = [](const char* cvs) { return QStringLiteral("m640 ") + QLatin1String(cvs); };
    const Case cases[] = {
        {"brakes, a module", "80", open<Bremsen>(), save_brakes, {other, left("CV52, CV53, CV54")}},
        {"brakes, a VM08", "28", open<Bremsen>(), save_brakes, {other, left("CV52, CV53, CV54")}},
        {"brakes, a VM04", "14", open<Bremsen>(), save_brakes, {other, left("CV52, CV53, CV54")}},
        {"brakes, in the middle", "80", open<Bremsen>(), save_brakes, {other, left("CV53, CV54")}, 2},
        {"DCC address",
         "80",
         open<DCC_Adresse>(),
         save_dcc_address,
         // The tables hold what went in: CV1 of the new address.
         {other, left("CV29, CV21"), QStringLiteral("m741 5")}},
        {"one blue light", "28", open<Blaulicht>(), save_one_blue_light, {other, left("CV33")}},
        {"speed-step preset", "80", open<Pre_Fahrstufen>(), save_speed_preset, {other, left("CV5")}},
        {"light functions",
         "80",
         open<Lichtfunktion>(),
         save_light_functions,
         // These writes are confirmed one by one.
         {QStringLiteral("CV 24  m297"), other, left("CV60, CV61")}},
    };
    const sim::Device vm07 = unit.device();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.set_device(vm07);
        unit.clear_received();
        prompts.clear();
        const std::unique_ptr<QWidget> d = c.open(s);
        d->show();
        unit.swap_after_writes(c.after, *sim::Device::make(QLatin1String(c.device)));
        for (qsizetype i = 0; i < c.told.size(); ++i)
            prompts.expect_answer(Answer::Ok);
        c.save(*d);
        // What went out went into the VM07; the device swapped in took nothing.
        EXPECT_EQ(frames_sent(), c.after);
        EXPECT_EQ(unit.device().kind, QLatin1String(c.device));
        EXPECT_TRUE(writes().isEmpty()) << writes().join(u' ').toStdString();
        EXPECT_EQ(prompts.messages(), c.told);
        if (auto* dialog = qobject_cast<QDialog*>(d.get())) {
            EXPECT_NE(dialog->result(), QDialog::Accepted);
        }
    }
}

} // namespace
} // namespace velmor::test
