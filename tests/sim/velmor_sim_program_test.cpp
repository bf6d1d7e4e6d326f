/*
 * Runs the velmor-sim executable as its own process and talks to it the way the link would.
 * RunningSim starts the program with a link path inside a temporary directory and counts it as up
 * only once that path is a symbolic link. ComEnv then points COM29 at the link, and only after
 * that does SimClient open the port, so the order is always process, environment, client. The
 * tests check the answers on the line, the log on standard output, the clean-up when the program
 * is terminated, and that bad command lines are refused with exit code 2.
 */
#include "sim/device.h"
#include "sim_client.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velmor::wait_until;
using velmor::sim::Device;
using velmor::sim::test::SimClient;

namespace {

// Must match the number in ComEnv's variable name, or the client opens a different port.
constexpr int kCom = 29;
// What starting or ending velmor-sim, or its paced image, may take on a heavily loaded machine.
constexpr int kLoadedMachineMs = 30000;

struct ComEnv {
    // The variable holds for the object's lifetime only and is removed again, so it does not reach
    // tests that run later.
    explicit ComEnv(const QString& path) { qputenv("VELMOR_COM29", path.toLocal8Bit()); }
    ~ComEnv() { qunsetenv("VELMOR_COM29"); }
};

QString run_to_end(const QStringList& args, int* exit_code) {
    QProcess p;
    // Merging the channels lets the refusal texts be found whether the program prints them to
    // standard output or to standard error.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VELMOR_SIM_EXE), args);
    p.waitForFinished(kLoadedMachineMs);
    *exit_code = p.exitCode();
    return QString::fromLocal8Bit(p.readAll());
}

// velmor-sim as run.sh starts it: serving once its link is there.
class RunningSim {
  public:
    // The link is built from dir, which is why dir is declared before link: members are
    // initialised in declaration order.
    explicit RunningSim(const QStringList& args) : link(dir.filePath(QStringLiteral("unit"))) {
        process.start(QStringLiteral(VELMOR_SIM_EXE), QStringList{QStringLiteral("--link"), link} + args);
        // Starting is not enough: the program counts as serving only once its symbolic link
        // exists, so a client that opened any earlier would find no port.
        up = process.waitForStarted(kLoadedMachineMs) &&
             wait_until([&] { return QFileInfo(link).isSymLink(); }, kLoadedMachineMs);
    }
    ~RunningSim() {
        // A bounded wait, so a hung simulator cannot stall the test run when the object goes out
        // of scope.
        process.terminate();
        process.waitForFinished(3000);
    }
    QTemporaryDir dir;
    QString link;
    QProcess process;
    bool up = false;
};

} // namespace

TEST(VelmorSimProgram, StartsServesLogsAndCleansUp) {
    RunningSim run({QStringLiteral("--device"), QStringLiteral("27"), QStringLiteral("--firmware"),
                    QStringLiteral("4")});
    ASSERT_TRUE(run.up);
    const QString& link = run.link;
    QProcess& sim = run.process;

    ComEnv env(link);
    SimClient client(kCom);
    ASSERT_TRUE(client.open()) << client.port().error_text().toStdString();
    EXPECT_EQ(client.exchange("%", 2), QByteArray("27"));
    QByteArray image = client.exchange("ER", 1025);
    ASSERT_EQ(image.size(), 1025);
    // Image positions are counted from 1, hence the index minus one.
    EXPECT_EQ(quint8(image[73 - 1]), 4) << "--firmware sets image byte 73";
    EXPECT_EQ(quint8(image.back()), Device::sum_byte(image.left(1024)));

    // CV3 = 21 through the unit, then read back.
    EXPECT_EQ(client.exchange("%", 2), QByteArray("27"));
    EXPECT_EQ(client.exchange("EWS", 1), QByteArray(1, 6));
    // Frame for CV3 = 21: the CV less one (2), the value 21 (0x15), then the check byte 2 + 21 =
    // 23 (0x17).
    EXPECT_EQ(client.exchange(QByteArray("\x02\x15\x17", 3), 1), QByteArray(1, 6));
    image = client.exchange("ER", 1025);
    ASSERT_EQ(image.size(), 1025);
    EXPECT_EQ(quint8(image[339 - 1]), 21);
    client.port().close();

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(kLoadedMachineMs));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    // Terminating the program must also remove the link it made.
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link goes with the unit";
    const QString log = QString::fromLocal8Bit(sim.readAllStandardOutput());
    EXPECT_TRUE(log.contains(QStringLiteral("type reply \"27\", firmware 4"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("VELMOR_COM1=") + link)) << log.toStdString();
    // Exactly the two identifications sent above, one before the image read and one before the
    // write.
    EXPECT_EQ(log.count(QStringLiteral("<- %")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("<- frame EWS [2 21 23]")));
    EXPECT_TRUE(log.contains(QStringLiteral("CV3 = 21")));
}

TEST(VelmorSimProgram, FaultAndPacingFromTheCommandLine) {
    RunningSim run({QStringLiteral("--device"), QStringLiteral("80-hw43"), QStringLiteral("--fault"),
                    QStringLiteral("refuse:frame"), QStringLiteral("--fault"), QStringLiteral("slow")});
    ASSERT_TRUE(run.up);
    QProcess& sim = run.process;
    ComEnv env(run.link);
    SimClient client(kCom);
    ASSERT_TRUE(client.open());
    EXPECT_EQ(client.exchange("%", 2), QByteArray("80"));
    EXPECT_EQ(client.exchange("EWS", 1), QByteArray(1, 6));
    // Writes CV1 = 5 (frame 0, 5, 5); the refuse:frame fault answers it with NAK (21) instead of
    // ACK.
    EXPECT_EQ(client.exchange(QByteArray("\x00\x05\x05", 3), 1), QByteArray(1, 21));
    // With slow pacing, 513 bytes take about 1.07 s at 4800 baud, so the default two seconds could
    // run short on a loaded machine.
    const QByteArray image = client.exchange("ER", 513, kLoadedMachineMs);
    ASSERT_EQ(image.size(), 513);
    EXPECT_EQ(quint8(image[478 - 1]), 43);
    EXPECT_NE(quint8(image[471 - 1]), 5) << "a refused frame writes nothing";
    client.port().close();
    sim.terminate();
    sim.waitForFinished(kLoadedMachineMs);
    EXPECT_TRUE(
        QString::fromLocal8Bit(sim.readAllStandardOutput()).contains(QStringLiteral("4800-baud pacing")));
}

// A VM07 behind the unit that a module replaces as `option` N says, and a client of the unit.
struct SwappingSim {
    // env is declared after run because it takes run.link; client, declared last, is destroyed
    // first, so the port closes before the variable goes and the process ends.
    SwappingSim(const char* option, const char* n)
        : run({QStringLiteral("--device"), QStringLiteral("27"), QStringLiteral("--then-device"),
               QStringLiteral("80"), QLatin1String(option), QLatin1String(n)}),
          env(run.link) {
        ready = run.up && client.open();
    }
    RunningSim run;
    ComEnv env;
    SimClient client{kCom};
    bool ready = false; // serving, and the client's port open
};

TEST(VelmorSimProgram, SwapsTheDeviceAfterTheNthWrite) {
    SwappingSim sim("--swap-after-writes", "1");
    ASSERT_TRUE(sim.ready);
    SimClient& client = sim.client;
    // An image read swaps nothing; the first acknowledged write does.
    EXPECT_EQ(client.exchange("ER", 1025).size(), 1025);
    EXPECT_EQ(client.exchange("%", 2), QByteArray("27"));
    EXPECT_EQ(client.exchange("EWS", 1), QByteArray(1, 6));
    EXPECT_EQ(client.exchange(QByteArray("\x02\x15\x17", 3), 1), QByteArray(1, 6));
    // Straight after the first acknowledged write, the identification already comes from the
    // module.
    EXPECT_EQ(client.exchange("%", 2), QByteArray("80"));
}

TEST(VelmorSimProgram, SwapsTheDeviceAfterTheNthRead) {
    SwappingSim sim("--swap-after-reads", "2");
    ASSERT_TRUE(sim.ready);
    SimClient& client = sim.client;
    // The first read swaps nothing; a second after the second one, the module answers.
    EXPECT_EQ(client.exchange("ER", 1025).size(), 1025);
    velmor::wait_seconds(1.5);
    // Only one read has happened so far, so the first device still answers.
    EXPECT_EQ(client.exchange("%", 2), QByteArray("27"));
    EXPECT_EQ(client.exchange("ER", 1025).size(), 1025);
    EXPECT_TRUE(
        wait_until([&client] { return client.exchange("%", 2) == QByteArray("80"); }, kLoadedMachineMs));
}

TEST(VelmorSimProgram, ASwapNeedsItsDeviceAndACount) {
    const struct {
        QStringList args;
        const char* said;
    } refused[] = {
        {{QStringLiteral("--swap-after-writes"), QStringLiteral("1")}, "needs --then-device"},
        {{QStringLiteral("--then-device"), QStringLiteral("80"), QStringLiteral("--swap-after-writes"),
          QStringLiteral("0")},
         "1 or more"},
        {{QStringLiteral("--swap-after-reads"), QStringLiteral("2")}, "needs --then-device"},
    };
    // Every refused command line must name its reason and end with exit code 2.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.args.join(u' ').toStdString());
        int rc = -1;
        EXPECT_TRUE(run_to_end(r.args, &rc).contains(QLatin1String(r.said)));
        EXPECT_EQ(rc, 2);
    }
}

TEST(VelmorSimProgram, HelpListsDevicesAndFaultsAndBadInputIsRefused) {
    int rc = -1;
    const QString help = run_to_end({QStringLiteral("--help")}, &rc);
    EXPECT_EQ(rc, 0);
    for (const QString& kind : Device::kinds())
        EXPECT_TRUE(help.contains(kind)) << kind.toStdString();
    for (const char* fault : {"no-answer", "short-answer", "extra-byte", "wrong-sum", "refuse", "garbage",
                              "hang-up", "late", "slow"})
        EXPECT_TRUE(help.contains(QLatin1String(fault))) << fault;

    EXPECT_TRUE(
        run_to_end({QStringLiteral("--device"), QStringLiteral("99")}, &rc).contains("unknown device"));
    EXPECT_EQ(rc, 2);
    EXPECT_TRUE(
        run_to_end({QStringLiteral("--fault"), QStringLiteral("melt")}, &rc).contains("unknown fault"));
    EXPECT_EQ(rc, 2);
    EXPECT_TRUE(run_to_end({QStringLiteral("--firmware"), QStringLiteral("300")}, &rc).contains("0 to 255"));
    EXPECT_EQ(rc, 2);

    // A file that is not a link is never replaced.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keep"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    // A plain file where the link should go is refused, and the size check below shows its four
    // bytes were left as they were.
    EXPECT_TRUE(run_to_end({QStringLiteral("--link"), file}, &rc).contains("not a symbolic link"));
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(QFileInfo(file).size(), 4);
}
