// EEPROM programming over STK500v2 against the simulated programmer on a pseudo-terminal.
#include "tools_fixture.h"

#include "platform/text_file.h"
#include "platform/waits.h"
#include "sim/stk500_programmer.h"
#include "tools/memory_image.h"
#include "tools/stk500.h"
#include "tools/upgrade.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>

using namespace velmor;
using namespace velmor::test;

namespace {

// The simulated programmer is mapped to this COM number, and the same number is stored as
// STK500_Port. So both direct runs and the Upgrade dialog reach it.
constexpr int kProgrammerCom = 7;

// Each byte is i * 13 + 5 cut to a byte, then the first two bytes are overwritten. The Upgrade
// test changes byte 1 to 0x05 and gets the file refused.
QByteArray image_bytes(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 13 + 5) & 0xFF);
    b[0] = char(0xA8); // as the images this tool programs begin
    b[1] = char(0x04);
    return b;
}

QStringList hex_of(const QByteArray& image) {
    const QStringList rows = dump_rows(image);
    return hex_file_lines(rows, last_hex_record(int(rows.size())));
}

class Stk500Test : public ToolsTest {
  protected:
    Stk500Test() {
        programmer.map_to_com(kProgrammerCom);
        store.save_setting(kAppTitle, "Parameter", "STK500_Port", QString::number(kProgrammerCom));
        s.services.port_map = &map;
    }
    // Each run opens its own port and programmer with the given reply timeout. Whatever the
    // result, the port must be closed afterwards.
    ProgrammingResult run(const QByteArray& image, int timeout_ms = 1000) {
        ComPort port(&map);
        port.set_port_number(kProgrammerCom);
        EepromProgrammer p(port, timeout_ms);
        const ProgrammingResult r = p.program(image);
        EXPECT_FALSE(port.is_open());
        return r;
    }
    // The command of a message is the first byte of its body, or 0 when the body is empty.
    QList<quint8> commands() const {
        QList<quint8> out;
        for (const auto& m : programmer.received())
            out << quint8(m.body.isEmpty() ? 0 : m.body[0]);
        return out;
    }
    sim::Stk500Programmer programmer;
};

} // namespace

TEST(Stk500Frames, StartSequenceSizeTokenBodyAndXorChecksum) {
    // XOR of 1B, 01, 00, 01, 0E and 01 gives 0x14. The sequence is one byte, and the size takes
    // two bytes, high byte first.
    EXPECT_EQ(stk500::frame(1, stk500::sign_on()), QByteArray::fromHex("1b010001"
                                                                       "0e01"
                                                                       "14"));
    // Load address 0 with sequence 5: the checksum is 0x13, and nothing follows it.
    EXPECT_EQ(stk500::frame(5, stk500::load_address(0)), QByteArray::fromHex("1b050005"
                                                                             "0e0600000000"
                                                                             "13"));
    // The frame is five header bytes with the token, fourteen body bytes and the checksum, which
    // makes 20. The body starts at offset 5.
    const QByteArray page = stk500::frame(6, stk500::program_eeprom_page(QByteArray::fromHex("a8040102")));
    EXPECT_EQ(page.size(), 20);
    EXPECT_EQ(page.mid(5, 10), QByteArray::fromHex("150004c114c1c2a00000"));
    // The checksum is the XOR of all earlier bytes. So the XOR over the whole frame, the checksum
    // included, is 0.
    quint8 x = 0;
    for (const char c : page)
        x ^= quint8(c);
    EXPECT_EQ(x, 0);

    const struct {
        const char* what;
        QByteArray bytes;
        stk500::Parse result;
    } cases[] = {
        {"whole", QByteArray::fromHex("1b0100020e010017"), stk500::Parse::Complete},
        {"cut", QByteArray::fromHex("1b0100020e0100"), stk500::Parse::Incomplete},
        {"wrong sum", QByteArray::fromHex("1b0100020e010016"), stk500::Parse::Bad},
        {"no start", QByteArray::fromHex("1a0100020e010015"), stk500::Parse::Bad},
        {"no token", QByteArray::fromHex("1b0100020f010014"), stk500::Parse::Bad},
        {"empty", QByteArray(), stk500::Parse::Incomplete},
    };
    for (const auto& c : cases) {
        stk500::Message m;
        EXPECT_EQ(stk500::parse(c.bytes, &m, nullptr), c.result) << c.what;
    }
}

TEST(Stk500Frames, HexFilesAreCheckedRecordByRecord) {
    const QStringList good = hex_of(image_bytes(512));
    // The last digit of record 3 is flipped between 0 and 1, so its checksum no longer matches.
    QStringList bad_sum = good;
    bad_sum[3].replace(bad_sum[3].size() - 1, 1, bad_sum[3].endsWith(u'0') ? "1" : "0");
    QStringList gap = good;
    gap.removeAt(1);
    QByteArray with_gap = image_bytes(512);
    // This reader places records by their address. Bytes that no record covers are 0xFF.
    with_gap.replace(16, 16, QByteArray(16, char(0xFF)));
    const struct {
        const char* what;
        QStringList lines;
        std::optional<QByteArray> image;
    } cases[] = {
        {"an exported image", good, image_bytes(512)},
        {"a missing record is erased memory", gap, with_gap},
        {"a wrong checksum", bad_sum, std::nullopt},
        {"no record", QStringList{"hello"}, std::nullopt},
        {"a count that does not fit", QStringList{":0200000001FD"}, std::nullopt},
        {"only the end record", QStringList{":00000001FF"}, std::nullopt},
        {"another record type", QStringList{":020000040000FA"} + good, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stk500::eeprom_from_hex(c.lines), c.image) << c.what;
}

TEST_F(Stk500Test, ProgramsEveryByteAndLeavesProgrammingMode) {
    const QByteArray image = image_bytes(1024);
    ASSERT_EQ(run(image), ProgrammingResult::Done);
    EXPECT_EQ(programmer.eeprom(), image);
    EXPECT_FALSE(programmer.in_progmode());
    EXPECT_EQ(programmer.stray_bytes(), 0);
    const QList<quint8> sent = commands();
    // There are eight set-up messages, 1024 / 4 = 256 page messages and one message to leave
    // programming mode.
    ASSERT_EQ(sent.size(), 8 + 256 + 1);
    // The set-up order is sign-on (0x01), five 0x02 messages, 0x10 and the address (0x06).
    EXPECT_EQ(sent.mid(0, 8), (QList<quint8>{0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x10, 0x06}));
    EXPECT_EQ(sent.count(0x15), 256);
    EXPECT_EQ(sent.last(), 0x11);
    EXPECT_FALSE(sent.contains(0x12)); // no chip erase: it would take the decoder's firmware
    for (std::size_t i = 0; i < programmer.received().size(); ++i) {
        EXPECT_TRUE(programmer.received()[i].checksum_ok) << i;
        // Sequence numbers start at 1 and wrap at 256. Message 256 (index 255) therefore carries
        // 0.
        EXPECT_EQ(programmer.received()[i].sequence, int((i + 1) & 0xFF)) << i;
    }
}

TEST_F(Stk500Test, SilentOrFailingProgrammerEndsTheRunInTime) {
    const struct {
        const char* what;
        int silent_from;
        int fail_at;
        ProgrammingResult result;
        bool left_progmode;
    } cases[] = {
        {"silent from the start", 1, 0, ProgrammingResult::NoAnswer, false},
        {"silent while programming", 20, 0, ProgrammingResult::NoAnswer, true},
        {"a page refused", 0, 30, ProgrammingResult::Refused, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programmer.set_silent_from(c.silent_from);
        programmer.set_fail_at(c.fail_at);
        QElapsedTimer clock;
        clock.start();
        const std::size_t before = programmer.received().size();
        // Each run uses a 300 ms reply timeout, and a whole run must end within 3 s.
        EXPECT_EQ(run(image_bytes(512), 300), c.result);
        EXPECT_LT(clock.elapsed(), 3000);
        // Programming mode is left whenever it was entered; a silent programmer gets the request.
        const auto& got = programmer.received();
        EXPECT_EQ(got.size() > before && quint8(got.back().body.isEmpty() ? 0 : got.back().body[0]) == 0x11,
                  c.left_progmode);
        // The programmer is reset between cases. Because the condition never holds, the wait
        // always lasts the full 100 ms before the next case starts.
        programmer.set_silent_from(0);
        programmer.set_fail_at(0);
        wait_until([] { return false; }, 100);
    }
}

TEST_F(Stk500Test, AFailureAfterTheFirstEepromByteSaysTheEepromMayBePartlyWritten) {
    // 1024 bytes: sign-on, five parameters, programming mode and the address are messages 1 to 8,
    // the 256 pages 9 to 264, leaving programming mode 265.
    const QString partly = QStringLiteral("\r\n\r\nm742");
    const struct {
        const char* what;
        int silent_from;
        int fail_at;
        ProgrammingResult result;
        QString message;
    } cases[] = {
        {"silent from the sign-on", 1, 0, ProgrammingResult::NoAnswer, "m624"},
        {"silent at the address", 8, 0, ProgrammingResult::NoAnswer, "m624"},
        {"silent at the first page", 9, 0, ProgrammingResult::NoAnswer, "m624" + partly},
        {"silent after 508 bytes", 9 + 127, 0, ProgrammingResult::NoAnswer, "m624" + partly},
        {"silent after 1016 bytes", 9 + 254, 0, ProgrammingResult::NoAnswer, "m624" + partly},
        {"silent when leaving programming mode", 265, 0, ProgrammingResult::NoAnswer, "m624" + partly},
        {"a page refused", 0, 30, ProgrammingResult::Refused, "m723"},
        {"done", 0, 0, ProgrammingResult::Done, "m722"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programmer.set_silent_from(c.silent_from);
        programmer.set_fail_at(c.fail_at);
        ComPort port(&map);
        port.set_port_number(kProgrammerCom);
        EepromProgrammer p(port, 300);
        // The message depends on the programmer as well as the result. The "partly" part is added
        // once silence begins at the first page or later, as the cases above show.
        const ProgrammingResult r = p.program(image_bytes(1024));
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(programming_message(s, p, r), c.message);
        programmer.set_silent_from(0);
        programmer.set_fail_at(0);
        wait_until([] { return false; }, 100);
    }
}

TEST_F(Stk500Test, UpgradeDialogProgramsTheChosenFileAndTellsTheOutcome) {
    QTemporaryDir files;
    const QString path = files.filePath("image.hex");
    ASSERT_TRUE(write_text_lines(path, hex_of(image_bytes(1024))).ok);
    // Both values are set to something other than their defaults, so the checks after programming
    // show that they are left unchanged.
    s.flags.decoder_read = false;
    s.files.line_count = 7;

    Upgrade form(s);
    EXPECT_EQ(form.windowTitle(), "c264");
    // The file prompt is answered with the path of a 1024-byte export.
    prompts.expect_text(path);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(form.Form_Load(), ProgrammingResult::Done);
    EXPECT_EQ(prompts.messages(), QStringList{"m722"});
    EXPECT_EQ(prompts.shown()[0].file.file_name, "eeprom_reset_Chip_6D_30April23_Spur=AUS.hex");
    EXPECT_EQ(programmer.eeprom(), image_bytes(1024));
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
    // The shared state is left alone.
    EXPECT_FALSE(s.flags.decoder_read);
    EXPECT_EQ(s.files.line_count, 7);

    // Files that are refused before anything is sent.
    QByteArray other = image_bytes(512);
    other[1] = 0x05;
    ASSERT_TRUE(write_text_lines(files.filePath("other.hex"), hex_of(other)).ok);
    // The programmer is silent from the first message. The unchanged count of received messages
    // then proves that nothing was sent for any refused choice.
    programmer.set_silent_from(1);
    const std::size_t sent = programmer.received().size();
    prompts.clear();
    // The three choices are a cancel, a wildcard path, and a file whose byte 1 is 0x05. Only the
    // last two produce a message.
    for (const std::optional<QString>& choice :
         {std::optional<QString>(), std::optional<QString>(files.filePath("*.hex")),
          std::optional<QString>(files.filePath("other.hex"))}) {
        prompts.expect_text(choice);
        if (choice) prompts.expect_answer(Answer::Ok); // a cancel says nothing
        EXPECT_EQ(form.Form_Load(), std::nullopt);
    }
    EXPECT_EQ(prompts.messages(), (QStringList{"m223", "m36!"}));
    EXPECT_EQ(programmer.received().size(), sent);

    // A silent programmer is told, not waited for.
    prompts.clear();
    prompts.expect_text(path);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(form.Form_Load(), ProgrammingResult::NoAnswer);
    EXPECT_EQ(prompts.messages(), QStringList{"m624"});

    // One that goes silent after 1016 of 1024 bytes has left the EEPROM half-written.
    programmer.set_silent_from(8 + 254 + 1);
    prompts.clear();
    prompts.expect_text(path);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(form.Form_Load(), ProgrammingResult::NoAnswer);
    EXPECT_EQ(prompts.messages(), QStringList{"m624\r\n\r\nm742"});
}

TEST_F(Stk500Test, ProgrammingToolIsAConfiguredCommand) {
    Upgrade form(s);
    prompts.expect_answer(Answer::Ok);
    // With no STK500_Tool setting, a click only shows a message.
    form.Command1->click();
    EXPECT_EQ(prompts.messages(), QStringList{"m724"});
    QTemporaryDir dir;
    const QString mark = dir.filePath("started");
    store.save_setting(kAppTitle, "Parameter", "STK500_Tool", "touch \"" + mark + "\"");
    // Once a shell command is configured, the click starts it, and the marker file appears within
    // 5 s. Since the prompts are not cleared, the unchanged message list shows this click adds no
    // message.
    form.Command1->click();
    EXPECT_TRUE(wait_until([&] { return QFileInfo::exists(mark); }, 5000));
    EXPECT_EQ(prompts.messages(), QStringList{"m724"});
}
