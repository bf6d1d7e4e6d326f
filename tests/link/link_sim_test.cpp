// The link against the simulated programming unit: real bytes on a pseudo-terminal.
#include "link_fixture.h"

#include "link/frames.h"
#include "sim/simulated_unit.h"

using namespace velmor;
using namespace velmor::test;

namespace {

// Runs the link against a simulated programming unit mapped to COM kCom instead of a byte script.
class SimLinkTest : public LinkSessionTest {
  protected:
    sim::Device& start(const QString& kind) {
        com.close(); // the next exchange opens the new unit's line
        auto device = sim::Device::make(kind);
        EXPECT_TRUE(device) << kind.toStdString();
        // Replacing the unit destroys the previous one, so each test uses a returned device only
        // until its next start call.
        unit = std::make_unique<sim::SimulatedUnit>(*device);
        EXPECT_TRUE(unit->ok());
        unit->map_to_com(kCom);
        return unit->device();
    }

    // Reads the device as read-all does and takes what the write-back check compares with.
    void read_current_data() {
        // A failed ASSERT here returns only from this helper, not from the calling test.
        const ExchangeResult r = link->exchange(read_all_spec());
        ASSERT_TRUE(r.ok());
        controls.set_busy_pointer(false);
        const int type = *r.decoder_type;
        ASSERT_TRUE(image_sum_ok(r.reply, image_data_length(type)));
        // Positions count from 1 and bytes are read as unsigned, as in the image value tests.
        auto byte = [&](int p) { return static_cast<unsigned char>(r.reply[p - 1]); };
        s.link.type_reply = s.writing.shown_decoder.type_reply = QString::fromLatin1(r.identify_reply);
        if (type < 80) {
            s.decoder.firmware_sublevel = byte(72);
            s.decoder.firmware_number = byte(73);
            s.decoder.image_byte_80 = byte(80);
        } else {
            // Modules take no sublevel from the image; 3 is fixed.
            s.decoder.firmware_sublevel = 3;
            s.decoder.firmware_number = byte(479);
            s.decoder.module_version = byte(480);
            s.decoder.module_hw_code = byte(478);
        }
        // Position 192 gives the chip as judge_identity expects it: 0 for a 168 and 1 for a 328. A
        // sum of 184 in positions 1 and 2 picks message 299, and any other sum picks 298, matching
        // the identity tests' two texts.
        s.identity.chip_code = byte(192);
        s.identity.chip_is_168 = byte(192) == 0;
        s.identity.chip_is_328 = byte(192) == 1;
        s.identity.speed_range_text = s.message_text(byte(1) + byte(2) == 184 ? 299 : 298);
    }

    std::unique_ptr<sim::SimulatedUnit> unit;
};

// A CV with an image position in every map of its family.
int cv_to_write(int type) {
    // CV3 has position 339 in the core positions shared by maps A to C, and CV29 has position 189
    // in map D.
    return type >= 80 ? 29 : 3;
}

} // namespace

// For each simulated kind, reads the image, writes 42 to one CV, then runs the write-back check.
// The check must find the written value and an image equal to the device's.
TEST_F(SimLinkTest, WriteThenCheckEveryDeviceType) {
    for (const char* kind :
         {"04", "14", "15", "16", "24", "26", "27", "28", "28-fw6", "A7", "80", "80-hw43"}) {
        SCOPED_TRACE(kind);
        sim::Device& device = start(QString::fromLatin1(kind));
        read_current_data();
        EXPECT_EQ(s.link.decoder_type, device.decoder_type);

        const int cv = cv_to_write(device.decoder_type);
        s.current_cv = cv;
        // The write asks one question, answered Ok; the fixture's destructor fails the test if the
        // answer goes unused.
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->write_cv(42), WriteStatus::Written);
        EXPECT_EQ(device.cv_value(cv), 42);

        // Cleared first, so only the check can set it again.
        s.flags.serial_ok = false;
        EXPECT_EQ(link->read_image_values(), ImageCheck::Fits);
        EXPECT_TRUE(s.flags.serial_ok);
        EXPECT_EQ(s.link.decoder_values[cv], QStringLiteral("42"));
        EXPECT_EQ(s.link.writeback_image.bytes, device.image);
        // Where the unit keeps a CV, the check reads the same value there.
        int compared = 0;
        for (int n = 1; n <= 256; ++n) {
            const QString& text = s.link.decoder_values[n];
            const auto held = device.cv_value(n);
            // Skips entries the check left empty, CVs the device does not hold, and CV99, whose
            // text is derived rather than the raw byte. More than 100 CVs must still match.
            if (text.isEmpty() || n == 99 || !held) continue;
            EXPECT_EQ(text, QString::number(*held)) << "CV" << n;
            ++compared;
        }
        EXPECT_GT(compared, 100);
        prompts.clear();
    }
}

// Each fault is added to a fresh kind-24 unit after its data has been read. The status is stored
// as an int so one field holds either enum, and the single message joins its lines with CRLF.
TEST_F(SimLinkTest, UnitFaults) {
    struct Case {
        const char* fault;
        bool image_check; // else a CV write
        int status;       // WriteStatus or ImageCheck
        QString message;
    };
    const QString crlf = QStringLiteral("\r\n");
    // no-answer:identify is listed twice, once for a CV write and once for the image check.
    const std::vector<Case> cases = {
        {"no-answer:identify", false, int(WriteStatus::NoAnswer), "m233"},
        {"garbage:identify", false, int(WriteStatus::UnknownDevice), "m234" + crlf + "m572"},
        {"extra-byte:identify", false, int(WriteStatus::UnknownDevice), "m234" + crlf + "m572"},
        {"refuse:command", false, int(WriteStatus::CommandRefused), "m294"},
        {"no-answer:command", false, int(WriteStatus::NoAnswer), "m233"},
        {"refuse:frame", false, int(WriteStatus::FrameRefused), "m83" + crlf + "CV 3 m94"},
        {"no-answer:frame", false, int(WriteStatus::NoAnswer), "m233"},
        {"wrong-sum", true, int(ImageCheck::ReadFailed), "m273"},
        {"hang-up:image", true, int(ImageCheck::ReadFailed), "m233"},
        {"short-answer:image", true, int(ImageCheck::ReadFailed), "m233"},
        {"no-answer:identify", true, int(ImageCheck::ReadFailed), "m233"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        prompts.clear();
        sim::Device& device = start(QStringLiteral("24"));
        read_current_data();
        const int before = *device.cv_value(3);
        unit->add_fault(*sim::parse_fault(QString::fromLatin1(c.fault)));
        prompts.expect_answer(Answer::Ok);
        s.current_cv = 3;
        if (c.image_check)
            EXPECT_EQ(int(link->read_image_values()), c.status);
        else
            EXPECT_EQ(int(link->write_cv((before + 1) % 256)), c.status);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(device.cv_value(3), before); // nothing was written
        EXPECT_FALSE(s.flags.serial_timeout);
    }
}

// The three sends reach the module with selectors 1 to 3 and their values, and raise no message.
TEST_F(SimLinkTest, LiveValuesReachTheModule) {
    sim::Device& device = start(QStringLiteral("80"));
    EXPECT_EQ(link->send_live_value1(120), LiveStatus::Sent);
    EXPECT_EQ(link->send_live_value2(130), LiveStatus::Sent);
    EXPECT_EQ(link->send_live_value3(44), LiveStatus::Sent);
    ASSERT_EQ(device.live_values.size(), 3u);
    EXPECT_EQ(device.live_values[0].selector, 1);
    EXPECT_EQ(device.live_values[1].value, 130);
    EXPECT_EQ(device.live_values[2].selector, 3);
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A decoder of type 57 is no module: nothing but "%" is sent.
    start(QStringLiteral("A7"));
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->send_live_value2(100), LiveStatus::Failed);
    // received() now belongs to the A7 unit, so it holds only what was sent since the second
    // start.
    ASSERT_EQ(unit->received().size(), 1u);
    EXPECT_EQ(unit->received()[0].what, "%");
}

// Two entries, each answered Ok once. The second entry's date leads its frame as day, month and
// two-digit year.
TEST_F(SimLinkTest, MaintenanceEntriesReachTheDecoder) {
    sim::Device& device = start(QStringLiteral("27"));
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(link->write_maintenance_entry({"01 Service", "ABCDEF", "01", true, {}}), WriteStatus::Written);
    EXPECT_EQ(link->write_maintenance_entry({"15 Motor", {}, "15", false, QDate(2024, 7, 3)}),
              WriteStatus::Written);
    ASSERT_EQ(device.maintenance_frames.size(), 2u);
    EXPECT_EQ(device.maintenance_frames[0].mid(2, 6), "ABCDEF");
    EXPECT_EQ(device.maintenance_frames[1].left(6), "030724");
    EXPECT_EQ(unit->received()[1].what, "EWX");
    EXPECT_EQ(unit->received()[4].what, "EWB");
}

TEST_F(SimLinkTest, RamBlocks) {
    sim::Device& battery = start(QStringLiteral("27-battery"));
    read_current_data();
    // Preset, so the test can see that read_ram_values leaves it alone. The battery kind returns
    // the first 225 RAM bytes, and a plain decoder returns 512.
    s.link.serial_reply = "IMAGE";
    EXPECT_EQ(link->read_ram_values(), RamStatus::Read);
    EXPECT_EQ(s.link.ram_reply, battery.ram.left(225));
    EXPECT_EQ(s.link.serial_reply, "IMAGE");

    sim::Device& decoder = start(QStringLiteral("27"));
    read_current_data();
    EXPECT_EQ(link->read_ram_block(), RamStatus::Read);
    EXPECT_EQ(s.link.ram_reply, decoder.ram.left(512));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SimLinkTest, TrailerFrame) {
    start(QStringLiteral("A7"));
    const QByteArray frame("\x5c\xbf\xc7", 3); // step 28, all lights
    EXPECT_TRUE(link->exchange(trailer_send_spec(frame)).ok());
    // Waits up to 2000 ms for the unit to record the frame.
    ASSERT_TRUE(wait_until([&] { return !unit->received().empty(); }, 2000));
    EXPECT_EQ(unit->received()[0].what, "trailer");
    EXPECT_EQ(unit->received()[0].bytes, frame);
    EXPECT_TRUE(unit->received()[0].accepted);
}

// An answer that comes after its time-out must never answer the next request: the next write
// waits until the line is quiet, so its own outcome is what the user is told.
TEST_F(SimLinkTest, LateReplyNeverAnswersTheNextWrite) {
    struct Case {
        const char* late; // the first write's answer, later than the time-out
        const char* next; // what the unit does to the next write's frame
        WriteStatus next_status;
        QString next_message;
    };
    const QString crlf = QStringLiteral("\r\n");
    const std::vector<Case> cases = {
        {"late:command:1400", "no-answer:frame", WriteStatus::NoAnswer, "m233"},
        {"late:frame:1400", "no-answer:frame", WriteStatus::NoAnswer, "m233"},
        {"late:command:1400", "refuse:frame", WriteStatus::FrameRefused, "m83" + crlf + "CV 30 m94"},
        {"late:frame:1400", "refuse:frame", WriteStatus::FrameRefused, "m83" + crlf + "CV 30 m94"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, then %2").arg(c.late, c.next).toStdString());
        prompts.clear();
        sim::Device& device = start(QStringLiteral("27"));
        read_current_data();
        const auto held30 = device.cv_value(30);
        ASSERT_TRUE(held30 && device.cv_value(31));

        const auto once = [](const char* text) {
            sim::Fault f = *sim::parse_fault(QString::fromLatin1(text));
            // times = 1 limits each fault to one exchange, so the write to CV31 meets a unit
            // without faults.
            f.times = 1;
            return f;
        };
        unit->add_fault(once(c.late));
        s.current_cv = 29;
        prompts.expect_answer(Answer::Ok);
        // The write to CV29 times out while its answer is still on the way.
        EXPECT_EQ(link->write_cv(11), WriteStatus::NoAnswer);

        // At once the next write, whose frame the unit does not take.
        unit->add_fault(once(c.next));
        s.current_cv = 30;
        prompts.expect_answer(Answer::Ok);
        // This write must report its own fault and message, not the late reply, and must leave
        // CV30 unchanged.
        EXPECT_EQ(link->write_cv((*held30 + 1) % 256), c.next_status);
        EXPECT_EQ(prompts.messages().last(), c.next_message);
        EXPECT_EQ(device.cv_value(30), held30);

        // And the line is clean for the write after that.
        s.current_cv = 31;
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(link->write_cv(7), WriteStatus::Written);
        // The success message names the CV, then two spaces and message 297.
        EXPECT_EQ(prompts.messages().last(), "CV 31  m297");
        EXPECT_EQ(device.cv_value(31), 7);
    }
}

// Something that runs inside the wait (a message box, say) and outlasts Timer1 does not turn a
// reply that is all there into a time-out.
TEST_F(SimLinkTest, AReplyThatArrivedIsNoTimeOutWhateverRanMeanwhile) {
    start(QStringLiteral("24"));
    int nested = 0;
    // The zero-delay timer fires inside the exchange's wait and blocks for 1.5 times the normal
    // time-out, longer than Timer1. nested equal to 1 shows it ran exactly once.
    QTimer::singleShot(0, [&] {
        ++nested;
        wait_seconds(kNormalTimeoutMs * 1.5 / 1000);
    });
    const ExchangeResult r = link->exchange(read_all_spec());
    EXPECT_EQ(nested, 1);
    // The reply that arrived meanwhile still counts: the exchange is Done with a valid image sum,
    // no message and no time-out flag.
    EXPECT_EQ(r.status, ExchangeStatus::Done);
    EXPECT_TRUE(image_sum_ok(r.reply, image_data_length(4)));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_FALSE(s.flags.serial_timeout);
}
