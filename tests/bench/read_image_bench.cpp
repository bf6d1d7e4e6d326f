// Benchmark: a full image read of a type 7/8 decoder over a line paced like the real one
// (4800 baud), the simulated unit running as its own process. Reports the wall time against
// the line time of the bytes exchanged and this process's CPU time during the read.
//
//   bench_read_image [path/to/velmor-sim]
#include "frame/session.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Prints what the link would show the user.
class PrintedPrompts : public velmor::Prompts {
  public:
    velmor::Answer message_box(const velmor::MessageBoxRequest& r) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return velmor::Answer::Ok;
    }
    std::optional<QString> input_box(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> open_file(const velmor::FileDialogRequest&) override { return {}; }
    std::optional<QString> save_file(const velmor::FileDialogRequest&) override { return {}; }
    bool print_dialog(QPrinter&) override { return false; }
};

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString sim_program =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../../velmor-sim");
    QTemporaryDir dir;
    const QString link_path = dir.filePath(QStringLiteral("unit"));
    QProcess sim;
    sim.start(sim_program, {QStringLiteral("--link"), link_path, QStringLiteral("--device"),
                            QStringLiteral("27"), QStringLiteral("--pace")});
    for (int i = 0; i < 100 && !QFileInfo::exists(link_path); ++i)
        QThread::msleep(50);
    if (!QFileInfo::exists(link_path)) {
        std::fprintf(stderr, "the simulated unit did not start (%s)\n", qPrintable(sim_program));
        return 2;
    }
    qputenv("VELMOR_COM1", QFile::encodeName(link_path));

    PrintedPrompts prompts;
    velmor::PortMap map(nullptr, {});
    velmor::ComPort com(&map);
    com.set_port_number(1);
    velmor::Session session;
    session.services.prompts = &prompts;
    session.services.port_map = &map;
    session.services.com = &com;
    session.settings.com_port = 1;
    QTimer timer1;
    timer1.setInterval(5000);
    velmor::ProgrammerLink link(session, &timer1);

    const double cpu0 = cpu_seconds();
    QElapsedTimer clock;
    clock.start();
    const velmor::ExchangeResult r = link.exchange(velmor::read_all_spec());
    const double wall = clock.elapsed() / 1000.0;
    const double cpu = cpu_seconds() - cpu0;
    sim.terminate();
    sim.waitForFinished(3000);

    if (!r.ok() || r.reply.size() != 1025) {
        std::fprintf(stderr, "the read failed (%d bytes)\n", int(r.reply.size()));
        return 1;
    }
    // "%" and its 2-byte reply, "ER" and 1025 bytes: 1030 bytes of 10 bits at 4800 baud.
    const double line = 1030 * 10 / 4800.0;
    std::printf("image read of a type 7 decoder at 4800 baud\n");
    std::printf("  line time %.3f s, wall time %.3f s (%+.1f %%)\n", line, wall, (wall / line - 1) * 100);
    std::printf("  CPU time %.3f s (%.1f %% of wall time)\n", cpu, cpu / wall * 100);
    return 0;
}
