#include "sim/simulated_unit.h"
#include "sim_client.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace velmor::sim;
using velmor::wait_seconds;
using velmor::sim::test::SimClient;

namespace {

constexpr int kCom = 30;
const QByteArray kAck(1, 6);
const QByteArray kNak(1, 21);
// What an answer that does come may take on a heavily loaded machine.
constexpr int kLoadedMachineMs = 10000;

Device make(const char* kind) {
    return *Device::make(QString::fromLatin1(kind));
}

QByteArray frame_of(std::initializer_list<int> bytes) {
    QByteArray f;
    for (int b : bytes)
        f.append(char(b));
    f.append(char(Device::sum_byte(f)));
    return f;
}

// The unit on a pseudo-terminal, served by this thread's event loop while the client waits.
class UnitTest : public testing::Test {
  protected:
    void start(Device device) {
        unit = std::make_unique<SimulatedUnit>(std::move(device));
        ASSERT_TRUE(unit->ok());
        unit->map_to_com(kCom);
        client = std::make_unique<SimClient>(kCom);
        ASSERT_TRUE(client->open()) << client->port().error_text().toStdString();
    }
    QByteArray ask(const QByteArray& bytes, int at_least, int timeout_ms = 2000) {
        return client->exchange(bytes, at_least, timeout_ms);
    }
    // "%", then the write command and its frame, as the link sends them.
    QByteArray write_exchange(const char* command, const QByteArray& frame) {
        EXPECT_EQ(ask("%", 2), unit->device().type_reply);
        const QByteArray ack = ask(command, 1);
        if (ack != kAck) return ack;
        return ask(frame, 1);
    }
    QByteArray image() { return ask("ER", unit->device().image_size() + 1); }

    std::unique_ptr<SimulatedUnit> unit;
    std::unique_ptr<SimClient> client;
};

} // namespace

TEST_F(UnitTest, AnswersIdentificationImageAndRam) {
    struct Case {
        const char* kind;
        int image_bytes;
        int ram_bytes;
    } cases[] = {{"04", 513, 0}, {"A7", 513, 0},    {"80", 513, 0},
                 {"81", 513, 0}, {"27", 1025, 512}, {"28-battery", 1025, 225}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        start(make(c.kind));
        EXPECT_EQ(ask("%", 2), unit->device().type_reply);
        const QByteArray reply = image();
        ASSERT_EQ(reply.size(), c.image_bytes);
        EXPECT_EQ(reply.left(c.image_bytes - 1), unit->device().image);
        EXPECT_EQ(quint8(reply.back()), Device::sum_byte(reply.left(c.image_bytes - 1)));
        const QByteArray ram = ask("RR", std::max(c.ram_bytes, 1), c.ram_bytes ? 2000 : 200);
        EXPECT_EQ(ram.size(), c.ram_bytes);
        if (c.ram_bytes) {
            EXPECT_EQ(ram, unit->device().ram.left(c.ram_bytes));
            // The RAM tables: step 28 of table 1 first, step 1 of table 4 at position 223.
            EXPECT_GT(quint8(ram[222]), 0);
        }
    }
}

TEST_F(UnitTest, WrittenCvShowsInTheNextImage) {
    start(make("27"));
    // CV29 = 6: frame 28, 6, 34.
    EXPECT_EQ(write_exchange("EWS", frame_of({28, 6})), kAck);
    ASSERT_EQ(frame_of({28, 6}), QByteArray("\x1c\x06\x22", 3));
    QByteArray reply = image();
    ASSERT_EQ(reply.size(), 1025);
    EXPECT_EQ(quint8(reply[189 - 1]), 6);
    EXPECT_EQ(quint8(reply.back()), Device::sum_byte(reply.left(1024)));
    // CV256 = 255: frame 255, 255, 254; no image byte, but the unit holds it.
    EXPECT_EQ(write_exchange("EWS", frame_of({255, 255})), kAck);
    EXPECT_EQ(unit->device().cv_value(256), 255);
    // CV1 = 0: frame 0, 0, 0.
    EXPECT_EQ(write_exchange("EWS", frame_of({0, 0})), kAck);
    EXPECT_EQ(quint8(image()[71 - 1]), 0);

    ASSERT_EQ(unit->device().written_cvs.size(), 3u);
    EXPECT_EQ(unit->device().written_cvs[0].cv, 29);
    std::vector<QString> seen;
    for (const auto& r : unit->received())
        seen.push_back(r.what);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), QStringLiteral("frame EWS")), 3);
}

TEST_F(UnitTest, FramesAreCheckedBeforeTheyAreActedOn) {
    start(make("80"));
    // A wrong check byte is refused and changes nothing.
    const QByteArray before = unit->device().image;
    EXPECT_EQ(write_exchange("EWS", QByteArray("\x1c\x06\x23", 3)), kNak);
    EXPECT_EQ(unit->device().image, before);
    EXPECT_TRUE(unit->device().written_cvs.empty());
    EXPECT_FALSE(unit->received().back().accepted);

    // Live values: selector, value, check (3, 255, 2 and 2, 254, 0).
    EXPECT_EQ(write_exchange("EWM", QByteArray("\x03\xff\x02", 3)), kAck);
    EXPECT_EQ(write_exchange("EWM", QByteArray("\x02\xfe\x00", 3)), kAck);
    ASSERT_EQ(unit->device().live_values.size(), 2u);
    EXPECT_EQ(unit->device().live_values[0].selector, 3);
    EXPECT_EQ(unit->device().live_values[0].value, 255);
    EXPECT_EQ(unit->device().live_values[1].value, 254);
    EXPECT_EQ(unit->device().image, before) << "live values write no CV";
}

TEST_F(UnitTest, MaintenanceFramesOfBothLayouts) {
    start(make("28"));
    // Header layout after "EWX": 2, 40, "ABCDEF", "01", check 32.
    const QByteArray header = QByteArray("\x02\x28", 2) + "ABCDEF01" + char(32);
    EXPECT_EQ(write_exchange("EWX", header), kAck);
    // Date layout after "EWB": "030724", "15", check 150.
    const QByteArray dated = QByteArray("03072415") + char(150);
    EXPECT_EQ(write_exchange("EWB", dated), kAck);
    const QByteArray reply = image();
    ASSERT_EQ(reply.size(), 1025);
    EXPECT_EQ(reply.mid(552, 8), QByteArray("ABCDEF01"));
    EXPECT_EQ(reply.mid(560, 8), QByteArray("03072415"));
}

TEST_F(UnitTest, EveryFaultDoesWhatItSays) {
    struct Case {
        const char* fault;
        const char* send; // after "%" where the fault hits a write
        int comes;        // the bytes that come, waited for as long as they may take
        std::function<void(const QByteArray&, const Device&)> check;
    };
    const Case cases[] = {
        {"no-answer:identify", "%", 0, [](const QByteArray& r, const Device&) { EXPECT_TRUE(r.isEmpty()); }},
        {"short-answer:identify", "%", 1,
         [](const QByteArray& r, const Device&) { EXPECT_EQ(r, QByteArray("2")); }},
        {"extra-byte:identify", "%", 3,
         [](const QByteArray& r, const Device&) { EXPECT_EQ(r, QByteArray("28\0", 3)); }},
        {"garbage:identify", "%", 2,
         [](const QByteArray& r, const Device&) {
             EXPECT_EQ(r.size(), 2);
             EXPECT_NE(r, QByteArray("28"));
         }},
        {"wrong-sum", "ER", 1025,
         [](const QByteArray& r, const Device& d) {
             ASSERT_EQ(r.size(), 1025);
             EXPECT_EQ(r.left(1024), d.image);
             EXPECT_EQ(quint8(r.back()), (Device::sum_byte(d.image) + 1) & 0xFF);
         }},
        {"hang-up:image", "ER", 512, [](const QByteArray& r, const Device&) { EXPECT_EQ(r.size(), 512); }},
        {"short-answer:image", "ER", 1024,
         [](const QByteArray& r, const Device&) { EXPECT_EQ(r.size(), 1024); }},
        {"extra-byte:image", "ER", 1026,
         [](const QByteArray& r, const Device&) { EXPECT_EQ(r.size(), 1026); }},
        {"short-answer:ram", "RR", 511, [](const QByteArray& r, const Device&) { EXPECT_EQ(r.size(), 511); }},
        {"refuse:command", "EWS", 1,
         [](const QByteArray& r, const Device& d) {
             EXPECT_EQ(r, kNak);
             EXPECT_TRUE(d.written_cvs.empty());
         }},
        {"no-answer:command", "EWS", 0, [](const QByteArray& r, const Device&) { EXPECT_TRUE(r.isEmpty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        start(make("28"));
        unit->add_fault(*parse_fault(QString::fromLatin1(c.fault)));
        if (QByteArray(c.send) != "%") {
            ASSERT_EQ(ask("%", 2), QByteArray("28"));
        }
        // Where nothing should come, a while for a byte that does.
        c.check(ask(c.send, std::max(c.comes, 1), c.comes > 0 ? kLoadedMachineMs : 300), unit->device());
    }
}

TEST_F(UnitTest, RefusedOrLostFrameAcknowledgementWritesNothing) {
    for (const char* fault : {"refuse:frame", "no-answer:frame", "garbage:frame"}) {
        SCOPED_TRACE(fault);
        start(make("27"));
        unit->add_fault(*parse_fault(QString::fromLatin1(fault)));
        const QByteArray before = unit->device().image;
        const QByteArray ack = write_exchange("EWS", frame_of({28, 6}));
        EXPECT_NE(ack, kAck);
        EXPECT_TRUE(unit->device().written_cvs.empty());
        EXPECT_EQ(image().left(1024), before);
    }
}

TEST_F(UnitTest, FaultWearsOffAfterItsTimes) {
    start(make("15"));
    Fault f{FaultKind::no_answer, FaultAt::identify, 1};
    unit->add_fault(f);
    EXPECT_TRUE(ask("%", 2, 300).isEmpty());
    EXPECT_EQ(ask("%", 2), QByteArray("15"));
    // A fault for good stays.
    unit->add_fault({FaultKind::refuse, FaultAt::any, 0});
    EXPECT_EQ(ask("%", 2), QByteArray("15")) << "refusal touches acknowledgements only";
    EXPECT_EQ(ask("EWS", 1), kNak);
    EXPECT_EQ(ask("EWS", 1), kNak);
    unit->clear_faults();
    EXPECT_EQ(ask("EWS", 1), kAck);
}

TEST_F(UnitTest, OneShotRefusalRefusesOnlyTheFrameAfterItsGoodOnes) {
    start(make("27"));
    unit->add_fault(*parse_fault(QStringLiteral("refuse-once:frame:1")));
    EXPECT_EQ(write_exchange("EWS", frame_of({2, 10})), kAck);
    EXPECT_EQ(write_exchange("EWS", frame_of({2, 11})), kNak);
    EXPECT_EQ(write_exchange("EWS", frame_of({2, 12})), kAck);
    EXPECT_EQ(unit->device().cv_value(3), 12);
    ASSERT_EQ(unit->device().written_cvs.size(), 2u);
}

// Another device answers from right after the n-th acknowledged CV write: the writes before it went
// into the first, nothing refused or not a CV write counts, and the next identification is the
// new device's.
TEST_F(UnitTest, DeviceIsSwappedRightAfterTheNthAcknowledgedWrite) {
    start(make("27"));
    unit->swap_after_writes(2, make("80"));
    unit->add_fault(*parse_fault(QStringLiteral("refuse-once:frame:1")));
    EXPECT_EQ(write_exchange("EWS", frame_of({2, 10})), kAck);
    EXPECT_EQ(write_exchange("EWS", frame_of({2, 11})), kNak);
    EXPECT_EQ(ask("%", 2), QByteArray("27"));
    EXPECT_EQ(write_exchange("EWS", frame_of({3, 20})), kAck);
    EXPECT_EQ(unit->device().kind, QStringLiteral("80"));
    EXPECT_EQ(ask("%", 2), QByteArray("80"));
    EXPECT_EQ(write_exchange("EWS", frame_of({3, 21})), kAck);
    ASSERT_EQ(unit->device().written_cvs.size(), 1u);
    EXPECT_EQ(unit->device().written_cvs[0].value, 21);
    EXPECT_EQ(unit->device().kind, QStringLiteral("80")) << "the swap happens once";
}

TEST_F(UnitTest, LateAnswerComesAfterItsDelayAndTheFrameIsStillHeard) {
    start(make("26"));
    unit->add_fault(*parse_fault("late:command:1500"));
    ASSERT_EQ(ask("%", 2), QByteArray("26"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(ask("EWS", 1, 1000).isEmpty());
    client->port().clear_input();
    ASSERT_TRUE(velmor::wait_until([&] { return client->port().bytes_waiting() >= 1; }, kLoadedMachineMs));
    EXPECT_GE(clock.elapsed(), 1450);
    EXPECT_EQ(client->port().read_all(), kAck);
    EXPECT_EQ(ask(frame_of({0, 9}), 1), kAck);
    EXPECT_EQ(unit->device().cv_value(1), 9);
}

TEST_F(UnitTest, SlowLineRunsAtLineSpeed) {
    start(make("16"));
    unit->set_paced(true);
    client->port().clear_input();
    QElapsedTimer clock;
    clock.start();
    client->port().write("ER");
    // At no moment has the line brought more than line speed allows since "ER" went out (the time is
    // taken after the count, so a late look only errs towards fewer bytes), and on the way it was
    // seen part-way, between a quarter and three quarters of the 513 bytes.
    const double byte_ms = 10 * 1000.0 / 4800;
    struct Look {
        int bytes;
        double ms;
    };
    std::optional<Look> too_soon;
    std::optional<int> part_way;
    ASSERT_TRUE(velmor::wait_until(
        [&] {
            const int n = client->port().bytes_waiting();
            const double ms = clock.nsecsElapsed() / 1e6;
            if (!too_soon && n > int(ms / byte_ms) + 1) too_soon = Look{n, ms};
            if (!part_way && n >= 513 / 4 && n <= 513 * 3 / 4) part_way = n;
            return n >= 513;
        },
        kLoadedMachineMs));
    EXPECT_FALSE(too_soon) << too_soon->bytes << " bytes after " << too_soon->ms << " ms";
    EXPECT_TRUE(part_way);
    const double line_ms = 513 * byte_ms; // 1069 ms
    EXPECT_GT(clock.elapsed(), line_ms * 0.95);
    // Not much slower than the line either; a loaded machine may add to the time, not halve the speed.
    EXPECT_LT(clock.elapsed(), line_ms * 2);
    const QByteArray reply = client->port().read_all();
    EXPECT_EQ(reply.left(512), unit->device().image);
}

TEST_F(UnitTest, HearsTrailerFramesAndSkipsNoise) {
    start(make("28"));
    // Trailer frames get no answer: step 0 with nothing on, step 5 ('E') with indicator and light 3.
    EXPECT_TRUE(ask(QByteArray("\x40\x80\xc0", 3), 1, 200).isEmpty());
    EXPECT_TRUE(ask(QByteArray("\x45\x82\xc2", 3), 1, 200).isEmpty());
    // Unknown bytes are dropped and the next command is heard.
    EXPECT_EQ(ask("xEWQ%", 2), QByteArray("28"));
    int trailers = 0;
    int unknown = 0;
    for (const auto& r : unit->received()) {
        trailers += r.what == QLatin1String("trailer");
        unknown += r.what == QLatin1String("unknown");
    }
    EXPECT_EQ(trailers, 2);
    EXPECT_EQ(unknown, 4);
    EXPECT_TRUE(unit->device().written_cvs.empty());
}

TEST_F(UnitTest, FrameThatNeverComesIsGivenUp) {
    start(make("28"));
    ASSERT_EQ(ask("%", 2), QByteArray("28"));
    ASSERT_EQ(ask("EWS", 1), kAck);
    // The link gave up before sending its frame; after a second of silence "%" is a command again.
    wait_seconds(1.2);
    EXPECT_EQ(ask("%", 2), QByteArray("28"));
    EXPECT_TRUE(unit->device().written_cvs.empty());
}

TEST(FaultText, ParsesEveryFormAndRejectsTheRest) {
    const auto f = parse_fault("late:image:7000");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, FaultKind::late);
    EXPECT_EQ(f->at, FaultAt::image);
    EXPECT_EQ(f->delay_ms, 7000);
    EXPECT_EQ(parse_fault("wrong-sum")->at, FaultAt::image);
    EXPECT_EQ(parse_fault("refuse:frame")->at, FaultAt::frame);
    EXPECT_EQ(parse_fault("garbage")->at, FaultAt::any);
    EXPECT_EQ(parse_fault("refuse:frame:5")->skip, 5);
    EXPECT_EQ(parse_fault("refuse:frame:5")->times, 0);
    const auto once = parse_fault("refuse-once:frame:5");
    ASSERT_TRUE(once);
    EXPECT_EQ(once->kind, FaultKind::refuse);
    EXPECT_EQ(once->skip, 5);
    EXPECT_EQ(once->times, 1);
    for (const char* bad : {"", "nonsense", "refuse:everywhere", "late:image", "late:image:x",
                            "no-answer:image:5", "refuse:frame:-1", "refuse:frame:x"})
        EXPECT_FALSE(parse_fault(bad)) << bad;
}
