/*
 * Tests the programmer link against a scripted unit on a pty. Each `unit.on(n, reply)` answers
 * once the unit has received n more bytes: 1 for "%", 3 for "EWS"/"EWM" or a frame, 2 for
 * "ER"/"RR". Each test calls one link operation: write_cv, a live-value sender,
 * write_maintenance_entry, an image or RAM read, or exchange with a spec. It then checks the
 * returned status, the bytes the unit received, the prompts shown and what is left in the session,
 * the controls and timer1. Table-driven tests clear received bytes, control state and prompts per
 * case, and wait briefly so late bytes are dropped by the next exchange's flush rather than taken
 * as its reply.
 */
#include "link_fixture.h"

#include "frame/shared_procedures.h"
#include "link/frames.h"

#include <QElapsedTimer>

using namespace velmor;
using namespace velmor::test;

namespace {
// Single-byte replies the scripted unit sends to accept or refuse a command or a frame.
const QByteArray ack(1, '\x06');
const QByteArray nak(1, '\x15');

// Builds a byte array from small ints, each narrowed to char, so expected frames read as numbers
// such as {28, 6, 34}; values above 127 wrap into negative chars but keep their bit pattern.
QByteArray bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v)
        b.append(static_cast<char>(x));
    return b;
}

// Takes data by value and appends one byte computed by byte_sum over all of its bytes, so a
// scripted image reply ends the way the link's own check expects.
QByteArray with_sum(QByteArray data) {
    data.append(static_cast<char>(byte_sum(data, static_cast<int>(data.size()))));
    return data;
}

// An image whose bytes 1 and 2 add up to `g` and whose byte 192 is b192.
QByteArray decoder_image(int n, int g, int b192) {
    QByteArray d;
    // Filler bytes follow (p * 7 + 3) % 256 for p from 1 (10, 17, 24, ...), so the image is never
    // uniform; callers pass n of 512 or 1024, which covers index 191.
    for (int p = 1; p <= n; ++p)
        d.append(static_cast<char>((p * 7 + 3) % 256));
    // Byte 1 is g - 100 and byte 2 is 100, so g = 184 gives 84 and 100, and g = 172 gives 72 and
    // 100.
    d[0] = static_cast<char>(g - 100);
    d[1] = char(100);
    d[191] = static_cast<char>(b192);
    return d;
}

// Joins the parts with CR LF, the separator the link uses between lines of one prompt, so
// multi-line messages compare as one string.
QString crlf(std::initializer_list<const char*> parts) {
    QStringList l;
    for (const char* p : parts)
        l << QString::fromLatin1(p);
    return l.join(QStringLiteral("\r\n"));
}
} // namespace

// ---- write_cv ----

TEST_F(LinkTest, WriteCvSendsCommandAndFrameAndConfirms) {
    // Script: "27" after the 1-byte "%", ack after the 3-byte "EWS", ack after the 3-byte frame.
    unit.on(1, "27").on(3, ack).on(3, ack);
    s.current_cv = 29;
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(6), WriteStatus::Written);
    // The frame for CV 29 and value 6 is 28 (the CV minus one), 6, and 28 + 6 = 34 as its last
    // byte.
    EXPECT_EQ(unit.received, QByteArray("%EWS") + bytes({28, 6, 34}));
    EXPECT_EQ(prompts.messages(), QStringList{"CV 29  m297"});
    EXPECT_EQ(prompts.shown().at(0).message.title, kAppTitle);
    // The "27" identification leaves decoder_type at 7, and the command frame stays in
    // serial_command.
    EXPECT_EQ(s.link.decoder_type, 7);
    EXPECT_EQ(s.link.serial_command, bytes({28, 6, 34}));
    EXPECT_EQ(controls.caption("Alle_speichern"), "c873");
    for (const char* b : {"Start", "Alle_speichern", "Einzelne_speichern"})
        EXPECT_EQ(controls.enabled(b), true) << b;
    EXPECT_FALSE(s.flags.serial_timeout);
    EXPECT_TRUE(com.is_open());
}

// After a time-out the link sends nothing until the line is quiet; a line that keeps talking is
// reported, and nothing is sent into it.
TEST_F(LinkTest, NothingIsSentIntoALineThatKeepsTalkingAfterATimeOut) {
    unit.on(1, {}); // "%" goes unanswered
    s.current_cv = 12;
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(3), WriteStatus::NoAnswer);
    EXPECT_EQ(prompts.messages(), QStringList{"m233"});

    // A byte every 20 ms keeps the line busy, so the second write must give up without sending its
    // own "%".
    QTimer chatter;
    QObject::connect(&chatter, &QTimer::timeout, [this] { pty.write_some("x", 1); });
    chatter.start(20);
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(3), WriteStatus::NoAnswer);
    EXPECT_EQ(prompts.messages(), QStringList{"m83\r\nm572"});
    // The unit saw only one "%", so the second write sent nothing into the chattering line.
    EXPECT_EQ(unit.received, "%"); // only the first write's "%"
    EXPECT_FALSE(link->busy());
}

// A byte that comes after a refusal belongs to the refused request, not to the next one.
TEST_F(LinkTest, ALateByteAfterARefusalDoesNotAnswerTheNextWrite) {
    // Local copies shadow the namespace ack and nak with the same byte values.
    const QByteArray nak(1, char(21)), ack(1, char(6));
    unit.on(1, "27").on(3, nak);
    s.current_cv = 12;
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(3), WriteStatus::CommandRefused);
    // The ack lands 50 ms later, inside the next write's wait for its EWS reply; taking it as that
    // reply would let a frame go out.
    QTimer::singleShot(50, [&] { pty.write_some(ack.constData(), 1); }); // late, from that request

    // The next write's command goes unanswered; only a frame would be acknowledged.
    unit.on(1, "27").on(3, {}).on(3, ack);
    prompts.expect_answer(Answer::Ok);
    // With the stray ack ignored, the unanswered EWS ends in a time-out instead of a frame.
    EXPECT_EQ(link->write_cv(4), WriteStatus::NoAnswer);
    EXPECT_EQ(prompts.messages().last(), "m233");
    EXPECT_EQ(unit.received, "%EWS%EWS"); // no frame went out
}

TEST_F(LinkTest, WriteCvFailuresBeforeTheFrame) {
    // A case scripts replies that stop the write before its frame and lists the decoder_type
    // before and after, the status, the single message, the bytes the unit saw and the
    // single-write button caption.
    struct Case {
        const char* what;
        std::vector<std::pair<int, QByteArray>> script;
        int type_before;
        WriteStatus status;
        QString message;
        QByteArray sent;
        QString caption; // of Einzelne_speichern
        int type_after;
    };
    const std::vector<Case> cases = {
        {"81 is not for writes",
         {{1, "81"}},
         7,
         WriteStatus::UnknownDevice,
         crlf({"m234", "m572"}),
         "%",
         "c900 12 c901",
         7},
        {"a third byte",
         {{1, "04x"}},
         80,
         WriteStatus::UnknownDevice,
         crlf({"m234", "m572"}),
         "%",
         "c900 12 c901",
         80},
        {"EWS refused",
         {{1, "A7"}, {3, nak}},
         0,
         WriteStatus::CommandRefused,
         "m294",
         "%EWS",
         "c900 12 c901",
         57},
        {"module refuses EWS",
         {{1, "80"}, {3, nak}},
         0,
         WriteStatus::CommandRefused,
         "m294",
         "%EWS",
         "c902 12 c903",
         80},
        {"one byte to %", {{1, "2"}}, 80, WriteStatus::NoAnswer, "m233", "%", "c902 12 c903", 80},
        {"no answer to EWS",
         {{1, "27"}, {3, {}}},
         0,
         WriteStatus::NoAnswer,
         "m233",
         "%EWS",
         "c900 12 c901",
         7},
    };
    // Cases share one link and unit, so each one clears what the previous left before scripting
    // its replies.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unit.received.clear();
        controls.state.clear();
        prompts.clear();
        for (const auto& [n, reply] : c.script)
            unit.on(n, reply);
        s.link.decoder_type = c.type_before;
        // CV 12 appears in the captions as "c900 12 c901" or "c902 12 c903".
        s.current_cv = 12;
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->write_cv(3), c.status);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(unit.received, c.sent);
        EXPECT_EQ(controls.caption("Einzelne_speichern"), c.caption);
        // The progress text goes: the button names what it does again.
        EXPECT_EQ(controls.caption("Alle_speichern"), "c873");
        EXPECT_EQ(controls.enabled("Start"), true);
        EXPECT_EQ(controls.enabled("Alle_speichern"), true);
        EXPECT_EQ(s.link.decoder_type, c.type_after);
        EXPECT_FALSE(s.flags.serial_timeout);
        // Late bytes of this exchange are dropped by the next one's flush.
        wait_seconds(0.01);
    }
}

// Here EWS is acknowledged and only the frame is refused or left unanswered, so the full 7 bytes
// go out each time.
TEST_F(LinkTest, WriteCvFailuresAfterTheFrame) {
    struct Case {
        int cv;
        QByteArray frame_reply;
        WriteStatus status;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {20, nak, WriteStatus::FrameRefused, {crlf({"m83", "CV 20 m94"})}},
        {161, nak, WriteStatus::FrameRefused, {}},
        {20, {}, WriteStatus::NoAnswer, {"m233"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cv);
        controls.state.clear();
        prompts.clear();
        unit.on(1, "24").on(3, ack).on(3, c.frame_reply);
        s.current_cv = c.cv;
        // One Ok is scripted per expected message, so a case with an empty list must show nothing.
        for (int i = 0; i < c.messages.size(); ++i)
            prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->write_cv(1), c.status);
        EXPECT_EQ(prompts.messages(), c.messages);
        EXPECT_EQ(controls.caption("Alle_speichern"), "c873");
        for (const char* b : {"Start", "Alle_speichern", "Einzelne_speichern"})
            EXPECT_EQ(controls.enabled(b), true);
        EXPECT_FALSE(controls.caption("Einzelne_speichern"));
    }
}

// Writing CV 59 first asks a Yes/No question; No returns Declined with no byte sent and no control
// touched.
TEST_F(LinkTest, Cv59AskedFirstAndClearsTheDisplay) {
    s.current_cv = 59;
    s.link.decoder_type = 7;
    prompts.expect_answer(Answer::No);
    EXPECT_EQ(link->write_cv(5), WriteStatus::Declined);
    EXPECT_EQ(prompts.messages(), QStringList{crlf({"m88", "m89", "m90", "", "m92 5 m93", "", "m91"})});
    EXPECT_EQ(prompts.shown().at(0).message.buttons, Buttons::YesNo);
    // Waits 20 ms so a stray send would have reached the unit before its bytes are checked.
    wait_seconds(0.02);
    EXPECT_TRUE(unit.received.isEmpty());
    EXPECT_FALSE(controls.touched());

    prompts.clear();
    // A loaded row that a confirmed CV 59 write must remove.
    s.main_list.setStringList({"CV1  = 3"});
    unit.on(1, "27").on(3, ack).on(3, ack);
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(5), WriteStatus::Written);
    // mid(1) skips the question, already checked in the first half; two notices follow the write.
    EXPECT_EQ(prompts.messages().mid(1), (QStringList{crlf({"m87", "m86"}), "CV 59  m297"}));
    EXPECT_EQ(s.main_list.rowCount(), 0);
    // After the confirmed write every listed editing field, save menu and save button is disabled,
    // while mnu_reset stays enabled.
    for (const char* n :
         {"mnu_fahrstufen", "mnu_standart", "mnu_fzg", "mnu_save", "mnu_save_as", "Alle_speichern",
          "Einzelne_speichern", "CV_Nummer", "CV_Wert", "CV_Fabrik", "Grenzwert"})
        EXPECT_EQ(controls.enabled(n), false) << n;
    EXPECT_EQ(controls.enabled("mnu_reset"), true);
    EXPECT_EQ(controls.state["CV_Wert"].locked, true);
    EXPECT_EQ(controls.caption("Programm_Kennung"), "");
    EXPECT_EQ(controls.visible("CV_Zeile"), false);
}

// With decoder_type 80 the question has no value line, and the second notice is shown although
// dialog_writing is set.
TEST_F(LinkTest, Cv59OfTheModule) {
    s.current_cv = 59;
    s.link.decoder_type = 80;
    s.flags.dialog_writing = true;
    unit.on(1, "80").on(3, ack).on(3, ack);
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(0), WriteStatus::Written);
    // No value in the question; the reset notice comes even while a dialog writes.
    EXPECT_EQ(prompts.messages(),
              (QStringList{crlf({"m88", "m89", "m90", "", "m91"}), crlf({"m85", "m86"})}));
}

// With firmware_sublevel 2 a CV 99 write is NotAllowed before any byte is sent; at 3 it goes
// through.
TEST_F(LinkTest, Cv99NeedsSublevel3) {
    s.current_cv = 99;
    s.decoder.firmware_sublevel = 2;
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(4), WriteStatus::NotAllowed);
    EXPECT_EQ(prompts.messages(), QStringList{"m296"});
    wait_seconds(0.02);
    EXPECT_TRUE(unit.received.isEmpty());

    prompts.clear();
    s.decoder.firmware_sublevel = 3;
    // With writing_busy set, this successful write shows no notice, so no answer is scripted.
    s.flags.writing_busy = true;
    unit.on(1, "28").on(3, ack).on(3, ack);
    EXPECT_EQ(link->write_cv(4), WriteStatus::Written);
    // CV 99 with value 4 gives 98, 4 and 98 + 4 = 102.
    EXPECT_EQ(unit.received, QByteArray("%EWS") + bytes({98, 4, 102}));
}

TEST_F(LinkTest, ConfirmationNotices) {
    struct Case {
        int cv;
        bool servo_view, dialog_writing;
        QStringList messages;
    };
    // 243 and 246 get no notice and 247 does; dialog_writing suppresses it; in the servo view 248
    // and 250 name the pairs CV11 + CV12 and CV13 + CV14.
    const std::vector<Case> cases = {
        {243, false, false, {}},
        {246, false, false, {}},
        {247, false, false, {"CV 247  m297"}},
        {30, false, true, {}},
        {248, true, false, {"CV11 + CV12  m297"}},
        {250, true, false, {"CV13 + CV14  m297"}},
        {248, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cv);
        prompts.clear();
        controls.state.clear();
        controls.set_visible("Servo_Addr", c.servo_view);
        s.flags.dialog_writing = c.dialog_writing;
        unit.on(1, "80").on(3, ack).on(3, ack);
        s.current_cv = c.cv;
        for (int i = 0; i < c.messages.size(); ++i)
            prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->write_cv(1), WriteStatus::Written);
        EXPECT_EQ(prompts.messages(), c.messages);
        // Only a write from the servo view outside a dialog returns the window to the normal CV
        // view: Servo_Addr hidden, Label2 reading "CV", Label8 hidden and the CV fields shown.
        const bool back_to_normal = c.servo_view && !c.dialog_writing;
        EXPECT_EQ(controls.is_shown("Servo_Addr"), c.servo_view && !back_to_normal);
        if (back_to_normal) {
            EXPECT_EQ(controls.caption("Label2"), "CV");
            EXPECT_EQ(controls.visible("Label8"), false);
            for (const char* n : {"CV_Nummer", "CV_Wert", "Label3_0"})
                EXPECT_EQ(controls.visible(n), true);
        }
    }
}

TEST_F(LinkTest, PortThatCannotBeOpenedAbandonsTheWrite) {
    // ComEnv maps port number 6 to a path that does not exist, so opening it fails.
    ComEnv missing(6, QStringLiteral("/nonexistent/ttyVELMOR"));
    s.settings.com_port = 6;
    s.current_cv = 3;
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_cv(1), WriteStatus::PortFailed);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains("/nonexistent/ttyVELMOR"))
        << prompts.messages()[0].toStdString();
    // The prompt is port_failure_message for the failure com recorded: text 751, the path, then "
    // (" and the reason.
    EXPECT_EQ(prompts.messages()[0], port_failure_message(s, com.failure()));
    EXPECT_TRUE(prompts.messages()[0].startsWith(s.message_text(751) + " /nonexistent/ttyVELMOR ("));
    EXPECT_EQ(controls.enabled("Start"), true);
    EXPECT_EQ(controls.caption("Einzelne_speichern"), "c900 3 c901");
    EXPECT_FALSE(link->busy());
}

TEST_F(LinkTest, OpenPortIsUsedWhateverTheNumberSaysNow) {
    // Two full scripts, one per write; each write sends "%", "EWS" and a 3-byte frame, 7 bytes, so
    // 14 in all.
    unit.on(1, "27").on(3, ack).on(3, ack).on(1, "27").on(3, ack).on(3, ack);
    s.current_cv = 1;
    s.flags.writing_busy = true;
    EXPECT_EQ(link->write_cv(3), WriteStatus::Written);
    s.settings.com_port = 9; // only the port chooser closes the port
    EXPECT_EQ(link->write_cv(3), WriteStatus::Written);
    EXPECT_EQ(unit.received.size(), 14);
}

TEST_F(LinkTest, TimeOutTakesTheWholeInterval) {
    // Only one of the two identification bytes arrives, so the wait has to run for its whole
    // interval.
    unit.on(1, "2");
    s.current_cv = 1;
    prompts.expect_answer(Answer::Ok);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(link->write_cv(3), WriteStatus::NoAnswer);
    EXPECT_GE(t.elapsed(), scaled_ms(kNormalTimeoutMs) * 9 / 10); // a coarse timer may fire 5% early
    // timer1 is stopped and serial_timeout cleared once the time-out has been reported.
    EXPECT_FALSE(timer1.isActive());
    EXPECT_FALSE(s.flags.serial_timeout);
}

// ---- one exchange at a time ----

TEST_F(LinkTest, NoSecondExchangeWhileOneWaits) {
    // The unit is slow to identify itself; meanwhile a click and a dialog timer try to send.
    unit.on(1, "27", 60).on(3, ack).on(3, ack);
    // This second script serves the deferred live value, which runs only after the first exchange
    // ends.
    unit.on(1, "80").on(3, ack).on(3, ack);
    s.current_cv = 40;
    s.flags.writing_busy = true;
    WriteStatus nested = WriteStatus::Written;
    std::vector<LiveStatus> live;
    // Fires at 20 ms, while the first write still waits 60 ms for its identification.
    QTimer::singleShot(20, [&] {
        nested = link->write_cv(9);
        live.push_back(link->send_live_value2(120));
        live.push_back(link->send_live_value2(130)); // only the newest waiting value is sent
    });
    EXPECT_EQ(link->write_cv(5), WriteStatus::Written);
    EXPECT_EQ(nested, WriteStatus::Busy);
    EXPECT_EQ(live, (std::vector<LiveStatus>{LiveStatus::Deferred, LiveStatus::Deferred}));
    // Waits up to 2000 ms for both 7-byte exchanges and for the link to go idle.
    ASSERT_TRUE(wait_until([&] { return unit.received.size() >= 14 && !link->busy(); }, 2000));
    wait_seconds(0.02);
    // The first write sends 39, 5, 44 for CV 40; the deferred value goes out as 2, 130 and 2 + 130
    // = 132, and 120 never goes out.
    EXPECT_EQ(unit.received, QByteArray("%EWS") + bytes({39, 5, 44}) + "%EWM" + bytes({2, 130, 132}));
    // The last exchange identified as "80", so decoder_type follows it.
    EXPECT_EQ(s.link.decoder_type, 80);
}

TEST_F(LinkTest, NewerLiveValueReplacesTheWaitingOne) {
    // The first identification is held back 40 ms, so the value sent at 10 ms finds the link busy
    // and waits.
    unit.on(1, "80", 40).on(3, ack).on(3, ack);
    unit.on(1, "80").on(3, ack).on(3, ack);
    QTimer::singleShot(10, [&] { link->send_live_value3(50); });
    EXPECT_EQ(link->send_live_value2(100), LiveStatus::Sent);
    // A direct send that finds the port free drops the older waiting value.
    EXPECT_EQ(link->send_live_value3(60), LiveStatus::Sent);
    wait_seconds(0.05);
    // Only 100 and 60 reach the unit (3 + 60 = 63 ends the second frame); the waiting 50 is
    // dropped.
    EXPECT_EQ(unit.received, QByteArray("%EWM") + bytes({2, 100, 102}) + "%EWM" + bytes({3, 60, 63}));
}

// ---- live values ----

TEST_F(LinkTest, LiveValues) {
    unit.on(1, "27").on(3, ack).on(3, ack);
    s.link.decoder_type = 80;
    EXPECT_EQ(link->send_live_value3(255), LiveStatus::Sent);
    // Value 255 gives 3, 255 and (3 + 255) mod 256 = 2 as the last byte.
    EXPECT_EQ(unit.received, QByteArray("%EWM") + bytes({3, 255, 2}));
    // The "27" reply replaces the preset type 80 with 7 and shows no prompt.
    EXPECT_EQ(s.link.decoder_type, 7);
    EXPECT_TRUE(prompts.messages().isEmpty());

    struct Case {
        std::vector<std::pair<int, QByteArray>> script;
        QString message;
        QByteArray sent;
    };
    // Every case makes send_live_value1(0) fail: unknown identifications stop after "%", a refused
    // EWM stops before the frame, and a refused or unanswered frame comes after 1, 0, 1.
    const std::vector<Case> cases = {
        {{{1, "A7"}}, crlf({"m234", "m572"}), "%"},
        {{{1, "81"}}, crlf({"m234", "m572"}), "%"},
        {{{1, "80"}, {3, nak}}, "m294", "%EWM"},
        {{{1, "80"}, {3, ack}, {3, nak}}, crlf({"m83", "m84"}), QByteArray("%EWM") + bytes({1, 0, 1})},
        {{{1, "80"}, {3, ack}, {3, {}}}, "m233", QByteArray("%EWM") + bytes({1, 0, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        unit.received.clear();
        prompts.clear();
        for (const auto& [n, reply] : c.script)
            unit.on(n, reply);
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->send_live_value1(0), LiveStatus::Failed);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(unit.received, c.sent);
        EXPECT_FALSE(s.flags.serial_timeout);
    }
}

// ---- maintenance entry ----

TEST_F(LinkTest, MaintenanceEntries) {
    // Any two bytes identify; the password layout goes with "EWX".
    unit.on(1, "zz").on(3, ack).on(11, ack);
    // "zz" is accepted as the identification, the 11-byte EWX frame gets ack, and the write shows
    // one notice, answered with Ok.
    prompts.expect_answer(Answer::Ok);
    const MaintenanceEntry a{"01 Service", "ABCDEF", "01", true, {}};
    EXPECT_EQ(link->write_maintenance_entry(a), WriteStatus::Written);
    EXPECT_EQ(unit.received, QByteArray("%EWX") + bytes({2, 40, 65, 66, 67, 68, 69, 70, 48, 49, 32}));
    EXPECT_EQ(prompts.messages(), QStringList{"m295"});

    unit.received.clear();
    prompts.clear();
    s.flags.writing_busy = true;
    s.link.decoder_type = 5;
    // The EWB frame is answered after its 9 bytes.
    unit.on(1, "99").on(3, ack).on(9, ack);
    const MaintenanceEntry b{"15 Motor", "3.7.2024", "15", false, QDate(2024, 7, 3)};
    EXPECT_EQ(link->write_maintenance_entry(b), WriteStatus::Written);
    // Eight ASCII digits followed by their sum as a byte: 48+51+48+55+50+52+49+53 = 406, which
    // wraps to 150.
    EXPECT_EQ(unit.received, QByteArray("%EWB") + bytes({48, 51, 48, 55, 50, 52, 49, 53, 150}));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(s.link.decoder_type, 5); // not judged, not changed

    unit.received.clear();
    // Same entry, but its frame is refused after EWS was accepted.
    unit.on(1, "27").on(3, ack).on(9, nak);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_maintenance_entry(b), WriteStatus::FrameRefused);
    EXPECT_EQ(prompts.messages().last(), crlf({"m83", "m84"}));

    // An entry of the 0 group with the date text is refused before anything is sent.
    unit.received.clear();
    prompts.expect_answer(Answer::Ok);
    const MaintenanceEntry c{"02 Umbau", "03.07.2024", "02", false, QDate(2024, 7, 3)};
    EXPECT_EQ(link->write_maintenance_entry(c), WriteStatus::NotAllowed);
    EXPECT_EQ(prompts.messages().last(), "m573");
    wait_seconds(0.02);
    EXPECT_TRUE(unit.received.isEmpty());
}

// ---- write-back check ----

TEST_F(LinkTest, WriteBackCheckReadsTheImage) {
    s.link.decoder_type = 7;
    s.decoder.firmware_sublevel = 3;
    // The shown list's reply equals the unit's "27", so no type question is asked.
    s.writing.shown_decoder.type_reply = "27";
    s.identity.chip_is_168 = true;
    s.identity.speed_range_text = "m299";
    s.image = DecoderImage{QByteArray(1024, 'x'), 7};
    s.link.decoder_values.fill("stale");
    // A 1024-byte image plus its sum byte answers the 2-byte "ER" command.
    const QByteArray reply = with_sum(decoder_image(1024, 184, 0));
    unit.on(1, "27").on(2, reply);

    EXPECT_EQ(link->read_image_values(), ImageCheck::Fits);
    EXPECT_EQ(unit.received, "%ER");
    EXPECT_TRUE(s.flags.serial_ok);
    EXPECT_EQ(s.link.reply_model_name, "m299");
    EXPECT_EQ(s.link.type_reply, "27");
    EXPECT_EQ(s.link.serial_reply, reply);
    EXPECT_EQ(s.link.writeback_image.decoder_type, 7);
    EXPECT_EQ(s.link.writeback_image.bytes, reply.left(1024));
    EXPECT_EQ(s.link.decoder_values[1], QString::number(static_cast<unsigned char>(reply[70])));
    EXPECT_EQ(s.link.decoder_values[200], QString()); // nothing of an earlier check is left
    EXPECT_EQ(s.image.bytes, QByteArray(1024, 'x'));  // the read-all image is not touched
    // The caller restores the button and the pointer.
    EXPECT_EQ(controls.caption("Alle_speichern"), "c262");
    EXPECT_EQ(controls.enabled("Alle_speichern"), false);
    EXPECT_TRUE(controls.busy_pointer);
    // timer1's interval ends at the normal time-out.
    EXPECT_EQ(timer1.interval(), scaled_ms(kNormalTimeoutMs));
}

TEST_F(LinkTest, WriteBackReadFailuresAreNotMismatches) {
    struct Case {
        const char* what;
        int type;
        QByteArray type_reply;
        QByteArray image; // empty: no answer
        QString message;
        bool port_open;
    };
    // The sum byte of a 512-byte image sits at index 512; adding one there makes the sum disagree.
    QByteArray bad_sum = with_sum(decoder_image(512, 172, 0));
    bad_sum[512] = static_cast<char>(bad_sum[512] + 1);
    // Each read fails without counting as a type mismatch: the list stays, Alle_speichern returns
    // as "c887" enabled and no write-back image is kept; the port is closed only when "%" went
    // unanswered.
    const std::vector<Case> cases = {
        {"wrong sum", 0, "04", bad_sum, "m273", true},
        {"no answer to %", 0, "", {}, "m233", false},
        {"short image for type 7", 7, "27", with_sum(decoder_image(512, 172, 0)), "m233", true},
        {"one byte too many in a burst", 0, "04", with_sum(decoder_image(512, 172, 0)) + "x", "m233", true},
        {"an identification that names no decoder", 0, "\xA5\x80", with_sum(decoder_image(512, 172, 0)),
         "m234\r\nm572", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        controls.state.clear();
        s.flags.serial_ok = false;
        s.writing.write_all_mode = WriteAllMode::WriteBack; // the check runs for a loaded list
        s.link.decoder_type = c.type;
        s.writing.shown_decoder.type_reply = QString::fromLatin1(c.type_reply);
        s.main_list.setStringList({"CV1  = 3", "CV2  = 4"});
        unit.on(1, c.type_reply);
        // Without an identification the image is never requested, so no image reply is scripted.
        if (!c.type_reply.isEmpty()) unit.on(2, c.image);
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->read_image_values(), ImageCheck::ReadFailed);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_FALSE(s.flags.serial_ok);
        EXPECT_EQ(s.main_list.rowCount(), 2); // the list shown stays
        EXPECT_EQ(controls.caption("Alle_speichern"), "c887");
        EXPECT_EQ(controls.enabled("Alle_speichern"), true);
        EXPECT_FALSE(controls.busy_pointer);
        EXPECT_EQ(com.is_open(), c.port_open);
        EXPECT_EQ(timer1.interval(), scaled_ms(kNormalTimeoutMs));
        EXPECT_FALSE(s.link.writeback_image.valid());
        wait_seconds(0.01);
    }
}

TEST_F(LinkTest, WriteBackTypeQuestion) {
    s.link.decoder_type = 4;
    s.identity.chip_is_168 = true;
    s.identity.speed_range_text = "m298";
    const QByteArray image = with_sum(decoder_image(512, 172, 0));

    // The shown list came from a "24" unit but this one answers "25", which raises the Yes/No
    // question.
    s.writing.shown_decoder.type_reply = "24";
    unit.on(1, "25").on(2, image);
    prompts.expect_answer(Answer::No);
    EXPECT_EQ(link->read_image_values(), ImageCheck::Mismatch);
    EXPECT_EQ(prompts.messages(), QStringList{crlf({"m95", "m96"})});
    EXPECT_EQ(prompts.shown().at(0).message.buttons, Buttons::YesNo);
    EXPECT_EQ(s.writing.shown_decoder.type_reply, "24");
    EXPECT_FALSE(s.link.other_reply_taken);
    EXPECT_FALSE(s.flags.serial_ok);

    prompts.clear();
    unit.on(1, "25").on(2, image);
    prompts.expect_answer(Answer::Yes);
    EXPECT_EQ(link->read_image_values(), ImageCheck::Fits);
    // Taken for the write-back's batch; the window judges its own data's reply.
    EXPECT_TRUE(s.link.other_reply_taken);
    EXPECT_EQ(s.writing.shown_decoder.type_reply, "24");
    EXPECT_EQ(s.link.reply_model_name, "m298");

    // The module fits whatever the chip flags say.
    prompts.clear();
    s.flags.serial_ok = false;
    s.link.decoder_type = 80;
    s.writing.shown_decoder.type_reply = "80";
    // Identity is reset to its defaults so the module's fit cannot rest on the chip flags.
    s.identity = DecoderIdentity{};
    unit.on(1, "80").on(2, image);
    EXPECT_EQ(link->read_image_values(), ImageCheck::Fits);
    EXPECT_TRUE(s.flags.serial_ok);
    EXPECT_EQ(s.link.reply_model_name, "m298");
}

// ---- RAM block ----

TEST_F(LinkTest, RamValuesLeaveTheImageAlone) {
    // 225 bytes counting 1 to 225 serve as the RAM block.
    QByteArray block;
    for (int p = 1; p <= 225; ++p)
        block.append(static_cast<char>(p));
    s.link.decoder_type = 7;
    s.link.serial_reply = "IMAGE";
    s.image = DecoderImage{QByteArray(1024, 'x'), 7};
    unit.on(1, "27").on(2, block);
    EXPECT_EQ(link->read_ram_values(), RamStatus::Read);
    EXPECT_EQ(unit.received, "%RR");
    EXPECT_EQ(s.link.ram_reply, block);
    EXPECT_EQ(ram_step_value(s.link.ram_reply, 1, 28), 1);
    EXPECT_EQ(ram_step_value(s.link.ram_reply, 4, 1), 223);
    // Only ram_reply takes the block; serial_reply and s.image keep what they held.
    EXPECT_EQ(s.link.serial_reply, "IMAGE");
    EXPECT_EQ(s.image.bytes, QByteArray(1024, 'x'));
    EXPECT_EQ(s.link.type_reply, "27");
    EXPECT_TRUE(controls.busy_pointer); // left for the caller
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(LinkTest, RamReadOfOtherTypesDoesNotWait) {
    s.link.decoder_type = 5;
    // 512 bytes arrive 50 ms after the 2-byte "RR".
    unit.on(1, "25").on(2, QByteArray(512, 'r'), 50);
    // For type 5 read_ram_block returns Read once the command is out and leaves ram_reply empty.
    EXPECT_EQ(link->read_ram_block(), RamStatus::Read);
    EXPECT_TRUE(s.link.ram_reply.isEmpty());
    EXPECT_TRUE(unit.wait_received(3));
    EXPECT_EQ(unit.received, "%RR");
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The late block is dropped by the next exchange's flush, not taken as its reply.
    wait_seconds(0.1);
    unit.on(1, "25").on(3, ack).on(3, ack);
    s.current_cv = 2;
    s.flags.writing_busy = true;
    // The write succeeds, so the late 512 bytes were flushed rather than read as its
    // identification.
    EXPECT_EQ(link->write_cv(1), WriteStatus::Written);
}

TEST_F(LinkTest, RamReadFailures) {
    struct Case {
        const char* what;
        QByteArray type_reply, block;
        bool port_open;
    };
    const std::vector<Case> cases = {
        {"block overshoots in one burst", "28", QByteArray(226, 'b'), true},
        {"no answer to %", "", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        controls.state.clear();
        s.link.decoder_type = 8;
        unit.on(1, c.type_reply);
        if (!c.type_reply.isEmpty()) unit.on(2, c.block);
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->read_ram_values(), RamStatus::ReadFailed);
        EXPECT_EQ(prompts.messages(), QStringList{"m233"});
        EXPECT_EQ(controls.caption("Alle_speichern"), "c873"); // the caption of the button's mode
        EXPECT_EQ(controls.enabled("Alle_speichern"), true);
        EXPECT_FALSE(controls.busy_pointer);
        // Only the unanswered identification closes the port.
        EXPECT_EQ(com.is_open(), c.port_open);
        wait_seconds(0.01);
    }
}

// ---- the parameter sets of the other senders ----

TEST_F(LinkTest, ReadAllAcceptsType81AndWaitsForItsImage) {
    const QByteArray image = with_sum(decoder_image(512, 172, 0));
    unit.on(1, "81").on(2, image);
    // read_all_spec accepts type 81, which write_cv refuses as UnknownDevice, and waits for its
    // image.
    const ExchangeResult r = link->exchange(read_all_spec());
    EXPECT_EQ(r.status, ExchangeStatus::Done);
    EXPECT_EQ(r.decoder_type, 81);
    EXPECT_EQ(r.identify_reply, "81");
    EXPECT_EQ(r.reply, image);
    EXPECT_EQ(s.link.serial_reply, image);
    EXPECT_TRUE(controls.busy_pointer);
}

TEST_F(LinkTest, ReadAllLeavesThePortQuestionToItsCaller) {
    ComEnv missing(6, QStringLiteral("/nonexistent/ttyVELMOR"));
    s.settings.com_port = 6;
    // The port failure comes back in the result with port_error set, and no prompt is shown.
    const ExchangeResult r = link->exchange(read_all_spec());
    EXPECT_EQ(r.status, ExchangeStatus::PortFailed);
    EXPECT_FALSE(r.port_error.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(LinkTest, TrailerFrameIsSentAlone) {
    const QByteArray frame = bytes({69, 130, 194});
    // The trailer spec sends the frame with no "%" before it and awaits no reply.
    const ExchangeResult r = link->exchange(trailer_send_spec(frame));
    EXPECT_EQ(r.status, ExchangeStatus::Done);
    ASSERT_TRUE(unit.wait_received(3));
    // The extra wait lets any further byte reach the unit before the bytes are compared.
    wait_seconds(0.02);
    EXPECT_EQ(unit.received, frame);
    EXPECT_EQ(s.link.serial_command, frame);
    EXPECT_FALSE(timer1.isActive());
}
