/*
 * Tests the serial layer against pseudo-terminals: parsing of "baud,parity,bits,stop" strings, the
 * mapping of port numbers to device paths, writing and reading bytes, open failures and their
 * texts, and one holder per port. A port number is resolved through PortMap, where a VELMOR_COMn
 * environment variable overrides the stored setting; ComEnv sets that variable for the length of a
 * test. The waits are checked both for wall time and for CPU time read with getrusage, so a wait
 * that polls in a busy loop fails even when its result is right.
 */
#include "platform/com_port.h"
#include "platform/settings_store.h"
#include "platform/waits.h"
#include "sim/pty.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace velmor;
using velmor::sim::Pty;

namespace {
// User plus system CPU time of the whole process, in seconds; tests subtract two readings taken
// around a wait, and a spinning wait would add roughly its full wall time.
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Sets VELMOR_COM<n> to a device path while alive and removes it on destruction, so the mapping
// does not leak into later tests.
struct ComEnv {
    explicit ComEnv(int n, const QString& path) : name(QStringLiteral("VELMOR_COM%1").arg(n).toLatin1()) {
        qputenv(name.constData(), path.toLocal8Bit());
    }
    ~ComEnv() { qunsetenv(name.constData()); }
    QByteArray name;
};
} // namespace

// Spaces after the commas are accepted; rejected are an empty string, a missing field, an unknown
// parity, 9 data bits, 3 stop bits and a speed that is not a number.
TEST(SerialSettings, ParsesTheClassicForm) {
    const auto a = parse_serial_settings("4800,n,8,1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->baud, 4800);
    EXPECT_EQ(a->parity, 'n');
    EXPECT_EQ(a->data_bits, 8);
    EXPECT_EQ(a->stop_bits, 1);
    const auto b = parse_serial_settings("14400, o, 8, 2");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->parity, 'o');
    EXPECT_EQ(b->stop_bits, 2);
    for (const char* bad : {"", "4800", "4800,x,8,1", "4800,n,9,1", "4800,n,8,3", "fast,n,8,1"})
        EXPECT_FALSE(parse_serial_settings(bad)) << bad;
}

// The stored setting is used first, then the environment variable set afterwards takes over; port
// numbers 0 and 32 map to nothing.
TEST(PortMap, EnvironmentThenSettingThenSystem) {
    QTemporaryDir dir;
    SettingsStore s(dir.path());
    PortMap map(&s, "Velmor CV");
    s.save_setting("Velmor CV", "Ports", "COM4", "/dev/serial/by-id/usb-unit-if00");
    EXPECT_EQ(map.device_for(4), "/dev/serial/by-id/usb-unit-if00");
    ComEnv env(4, "/dev/pts/99");
    EXPECT_EQ(map.device_for(4), "/dev/pts/99");
    EXPECT_TRUE(map.device_for(0).isEmpty());
    EXPECT_TRUE(map.device_for(32).isEmpty());
}

TEST(ComPort, RoundTripOverPseudoTerminal) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    ComEnv env(7, pty.slave_path());
    // No settings store, so the device comes only from the environment.
    PortMap map(nullptr, {});
    ComPort port(&map);
    port.set_port_number(7);
    ASSERT_TRUE(port.set_settings("4800,n,8,1"));
    ASSERT_TRUE(port.open()) << port.error_text().toStdString();
    EXPECT_EQ(port.device(), pty.slave_path());

    ASSERT_TRUE(port.write("%"));
    QByteArray sent;
    // Bytes may arrive in pieces, so each poll adds what is available to what was already read.
    ASSERT_TRUE(wait_until([&] { return (sent += pty.read_available()).size() >= 1; }, 2000));
    EXPECT_EQ(sent, QByteArray("%"));

    // The unit answers after a short delay; the wait sleeps until the bytes are there.
    QTimer::singleShot(50, [&] {
        // The literal is split because a \x escape would swallow the following hex digits 2 and 7;
        // the explicit length keeps all three bytes.
        pty.write(QByteArray("\x06"
                             "27",
                             3));
    });
    const bool got = wait_until([&] { return port.bytes_waiting() >= 3; }, 2000);
    ASSERT_TRUE(got);
    EXPECT_EQ(port.read_all(), QByteArray("\x06"
                                          "27",
                                          3));
    // read_all empties the buffer.
    EXPECT_EQ(port.bytes_waiting(), 0);
    port.close();
    EXPECT_FALSE(port.is_open());
}

TEST(ComPort, WaitEndsOnTimeoutWithoutSpinning) {
    Pty pty;
    ComEnv env(8, pty.slave_path());
    PortMap map(nullptr, {});
    ComPort port(&map);
    port.set_port_number(8);
    ASSERT_TRUE(port.open());
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = cpu_seconds();
    const bool got = wait_until([&] { return port.bytes_waiting() >= 1; }, 1000);
    const double cpu = cpu_seconds() - cpu0;
    EXPECT_FALSE(got);
    // 990 rather than 1000 leaves room for timer granularity.
    EXPECT_GE(clock.elapsed(), 990);
    EXPECT_LT(cpu, 0.05) << "the wait must sleep, not spin";
}

TEST(Waits, WaitSecondsSleepsAndServesEvents) {
    bool fired = false;
    QTimer::singleShot(100, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = cpu_seconds();
    // The 100 ms timer must fire inside the 0.5 s wait, which proves the wait serves the event
    // loop while it sleeps.
    wait_seconds(0.5);
    EXPECT_TRUE(fired);
    EXPECT_GE(clock.elapsed(), 490);
    EXPECT_LT(cpu_seconds() - cpu0, 0.05);
    // No wait at all; a loaded machine may still be slow to come back to this thread.
    clock.restart();
    wait_seconds(0);
    EXPECT_LT(clock.elapsed(), 250);
}

TEST(ComPort, OpenFailuresSayWhy) {
    PortMap map(nullptr, {});
    {
        ComEnv env(9, "/dev/velmor-no-such-device");
        ComPort port(&map);
        port.set_port_number(9);
        EXPECT_FALSE(port.open());
        EXPECT_TRUE(port.error_text().contains("/dev/velmor-no-such-device"));
        EXPECT_TRUE(port.error_text().contains("does not exist"));
    }
    EXPECT_TRUE(describe_open_failure("/dev/ttyUSB0", EACCES).contains("dialout"));
    EXPECT_TRUE(describe_open_failure("/dev/ttyUSB0", EACCES).contains("/dev/ttyUSB0"));
    EXPECT_TRUE(describe_open_failure("/dev/ttyUSB0", EBUSY).contains("in use"));
}

TEST(ComPort, SettingsReachTheLineIncludingOddSpeeds) {
    Pty pty;
    ComEnv env(10, pty.slave_path());
    PortMap map(nullptr, {});
    ComPort port(&map);
    port.set_port_number(10);
    ASSERT_TRUE(port.set_settings("14400, o, 8, 2"));
    ASSERT_TRUE(port.open()) << port.error_text().toStdString();
    // Opened with O_NOCTTY so that reading the attributes does not make the slave the controlling
    // terminal of the test.
    const int fd = ::open(pty.slave_path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    // A pseudo-terminal always reports 8 bits without parity; stop bits and speed stay as set.
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_EQ(t.c_cflag & CBAUD, static_cast<tcflag_t>(0010000)) << "a speed outside the standard list";
    ::close(fd);
    // New settings can be applied to a port that is already open without closing it.
    ASSERT_TRUE(port.set_settings("4800,n,8,1"));
    EXPECT_TRUE(port.is_open());
}

TEST(ComPort, OnlyOneHolderAtATime) {
    Pty pty;
    ComEnv env(11, pty.slave_path());
    PortMap map(nullptr, {});
    ComPort first(&map), second(&map);
    first.set_port_number(11);
    second.set_port_number(11);
    ASSERT_TRUE(first.open());
    // The second opener of the same device is refused while the first holds it.
    EXPECT_FALSE(second.open());
    EXPECT_TRUE(second.error_text().contains("in use")) << second.error_text().toStdString();
    first.close();
    EXPECT_TRUE(second.open()) << "the lock goes with the port";
}

TEST(ComPort, AHungUpLineTimesOutWithoutSpinning) {
    // Held by unique_ptr so the other side can be destroyed while the port stays open.
    auto pty = std::make_unique<Pty>();
    ComEnv env(12, pty->slave_path());
    PortMap map(nullptr, {});
    ComPort port(&map);
    port.set_port_number(12);
    ASSERT_TRUE(port.open());
    // Destroying the Pty hangs up the line, so the port may keep reporting an event with no data.
    pty.reset(); // the other side goes away
    const double cpu0 = cpu_seconds();
    EXPECT_FALSE(wait_until([&] { return port.bytes_waiting() > 0; }, 500));
    EXPECT_LT(cpu_seconds() - cpu0, 0.1) << "a hung-up line must not wake the loop for ever";
}

TEST(ComPort, BytesFromAnotherProcessWakeTheWait) {
    Pty pty;
    ComEnv env(13, pty.slave_path());
    PortMap map(nullptr, {});
    ComPort port(&map);
    port.set_port_number(13);
    ASSERT_TRUE(port.open());
    // Nothing else happens on this thread: only the arriving bytes can end the wait early.
    std::thread unit([&pty] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.write(QByteArray("\x06"
                             "27",
                             3));
    });
    QElapsedTimer clock;
    clock.start();
    // The time-out is far beyond what the bytes take, even on a loaded machine.
    const bool got = wait_until([&] { return port.bytes_waiting() >= 3; }, 30000);
    // Joined before the checks so the lambda's reference to the Pty ends while it is alive.
    unit.join();
    EXPECT_TRUE(got);
    EXPECT_LT(clock.elapsed(), 15000) << "the wait must wake when the bytes come, not at its time-out";
}
