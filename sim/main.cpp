// velmor-sim: a simulated programming unit with a decoder behind it, on a pseudo-terminal.
#include "device.h"
#include "simulated_unit.h"
#include "stk500_programmer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace velmor::sim;

namespace {

// Self-pipe: the signal handler may only write a byte; the event loop does the rest.
int quit_pipe[2] = {-1, -1};

// Runs in signal context, so it only writes one byte to the pipe; the notifier on the read end
// then calls quit from the event loop. The handlers are installed only after pipe() succeeded, so
// this always writes to a pipe that exists.
void on_signal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(quit_pipe[1], &c, 1);
}

// Flushes after every line so that the log shows at once in a pipe or a terminal reader, instead
// of waiting in the stdio buffer.
void print(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Returns exit status 2 so that main can write `return fail(...)`, which prints the message and
// ends the program in one step.
int fail(const QString& text) {
    std::fputs(("velmor-sim: " + text + "\n").toLocal8Bit().constData(), stderr);
    return 2;
}

// An unset option gives nullopt and leaves *bad alone. A value that does not parse, or lies
// outside 0 to 255, sets *bad but is still returned. For example "--firmware 300" returns 300, and
// "--firmware x" returns 0, and both set *bad. The caller checks bad once, after all the
// byte-sized options.
std::optional<int> number_option(const QCommandLineParser& p, const QString& name, bool* bad) {
    if (!p.isSet(name)) return std::nullopt;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    if (!ok || v < 0 || v > 255) *bad = true;
    return v;
}

} // namespace

// Builds the device from the options and puts it behind a SimulatedUnit. It then adds faults and
// the device-swap rules, makes the symbolic links and prints the start hints. Next it runs the
// event loop until SIGINT, SIGTERM or SIGHUP. Before returning it removes the links it made.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmor-sim"));

    QCommandLineParser parser;
    QString help =
        QStringLiteral("A simulated programming unit with a decoder behind it, on a pseudo-terminal.\n\n"
                       "Device kinds:\n");
    // The kind and fault lists go into the application description, so that --help, which
    // process() handles, shows them.
    for (const QString& line : Device::kind_descriptions())
        help += QStringLiteral("  ") + line + '\n';
    help += QStringLiteral("\nFaults (--fault, may be given more than once):\n");
    for (const QString& line : fault_descriptions())
        help += QStringLiteral("  ") + line + '\n';
    parser.setApplicationDescription(help);
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("link"), QStringLiteral("Make PATH a symbolic link to the unit's serial device."),
         QStringLiteral("PATH")},
        {QStringLiteral("device"), QStringLiteral("Device behind the unit (default 27)."),
         QStringLiteral("KIND"), QStringLiteral("27")},
        {QStringLiteral("firmware"), QStringLiteral("Firmware number (image byte 73; ZR module byte 479)."),
         QStringLiteral("N")},
        {QStringLiteral("sublevel"), QStringLiteral("Firmware sublevel (image byte 72)."),
         QStringLiteral("N")},
        {QStringLiteral("chip"), QStringLiteral("Chip code (image byte 192)."), QStringLiteral("N")},
        {QStringLiteral("hardware"), QStringLiteral("ZR module hardware code (image byte 478)."),
         QStringLiteral("N")},
        {QStringLiteral("module-version"), QStringLiteral("ZR module version (image byte 480, default 3)."),
         QStringLiteral("N")},
        {QStringLiteral("battery"),
         QStringLiteral("Types 7/8 below firmware 4: battery decoder (byte 62 bit 5).")},
        {QStringLiteral("reading"),
         QStringLiteral("Battery decoders: battery reading (image bytes 929/930, 0 to 32767; 465 is 4.0 V)."),
         QStringLiteral("N")},
        {QStringLiteral("second-reading"),
         QStringLiteral("Battery decoders: second battery reading (image bytes 865/866)."),
         QStringLiteral("N")},
        {QStringLiteral("unaligned"),
         QStringLiteral(
             "Battery decoders: byte 929 reads 255 until CV162 is written, which takes the reading.")},
        {QStringLiteral("lane"), QStringLiteral("Lane control on.")},
        {QStringLiteral("byte80"), QStringLiteral("Image byte 80 set.")},
        {QStringLiteral("fault"), QStringLiteral("Misbehave as F (see above)."), QStringLiteral("F")},
        {QStringLiteral("then-device"),
         QStringLiteral("A second after the first image read, KIND answers in place of the device (one "
                        "decoder unplugged and another plugged in)."),
         QStringLiteral("KIND")},
        {QStringLiteral("swap-after-writes"),
         QStringLiteral("With --then-device: KIND answers from right after the N-th acknowledged CV "
                        "write on, instead of after the first image read."),
         QStringLiteral("N")},
        {QStringLiteral("swap-after-reads"),
         QStringLiteral("With --then-device: KIND answers a second after the N-th image read instead of "
                        "the first."),
         QStringLiteral("N")},
        {QStringLiteral("pace"), QStringLiteral("Send at real 4800-baud speed (about 2 ms a byte).")},
        {QStringLiteral("com"), QStringLiteral("COM number to name in the start hint (default 1)."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("programmer"),
         QStringLiteral("Also serve an STK500v2 programmer with a decoder EEPROM behind it; make PATH a "
                        "symbolic link to its serial device."),
         QStringLiteral("PATH")},
        {QStringLiteral("programmer-silent"), QStringLiteral("The programmer answers nothing.")},
    });
    // process() ends the program on --help or on an unknown option, so after this line every value
    // can be read.
    parser.process(app);

    DeviceOptions options;
    bool bad = false;
    options.firmware = number_option(parser, QStringLiteral("firmware"), &bad);
    options.sublevel = number_option(parser, QStringLiteral("sublevel"), &bad);
    options.chip_code = number_option(parser, QStringLiteral("chip"), &bad);
    options.hardware_code = number_option(parser, QStringLiteral("hardware"), &bad);
    options.module_version = number_option(parser, QStringLiteral("module-version"), &bad);
    // One check covers all five options above, so a single message reports any of them that is out
    // of range.
    if (bad) return fail(QStringLiteral("numbers must lie in 0 to 255"));
    // The readings are 15-bit values with their own range. Each name is paired with a pointer to
    // its DeviceOptions field, and the parsed value is written through that pointer.
    for (const auto& [name, field] : {std::pair{QStringLiteral("reading"), &options.battery_reading},
                                      std::pair{QStringLiteral("second-reading"), &options.second_reading}}) {
        if (!parser.isSet(name)) continue;
        bool ok = false;
        const int v = parser.value(name).toInt(&ok);
        if (!ok || v < 0 || v > 32767) return fail(QStringLiteral("readings must lie in 0 to 32767"));
        *field = v;
    }
    // Flags are only ever set to true. A flag that is not given stays nullopt, so the kind keeps
    // its own value.
    if (parser.isSet(QStringLiteral("unaligned"))) options.unaligned = true;
    if (parser.isSet(QStringLiteral("battery"))) options.battery = true;
    if (parser.isSet(QStringLiteral("lane"))) options.lane_control = true;
    if (parser.isSet(QStringLiteral("byte80"))) options.byte80 = true;

    const QString kind = parser.value(QStringLiteral("device"));
    // make() returns nullopt for an unknown kind. The message then lists kinds(), so the user can
    // see the choices.
    std::optional<Device> device = Device::make(kind, options);
    if (!device)
        return fail(QStringLiteral("unknown device kind \"%1\"; known kinds: %2")
                        .arg(kind, Device::kinds().join(QStringLiteral(", "))));

    // The constructor takes the device by value, so the unit holds its own copy and later changes
    // are made to that copy. When ok() is false the program stops with the pseudo-terminal
    // message.
    SimulatedUnit unit(*device);
    if (!unit.ok()) return fail(QStringLiteral("cannot open a pseudo-terminal"));
    bool paced = parser.isSet(QStringLiteral("pace"));
    // "slow" is not a Fault; it only turns on pacing, like --pace. Every other text goes to
    // parse_fault, and any text it rejects stops the program. Faults are added in the order given,
    // and take_fault checks them in that order.
    for (const QString& text : parser.values(QStringLiteral("fault"))) {
        if (text == QLatin1String("slow")) {
            paced = true;
            continue;
        }
        const std::optional<Fault> fault = parse_fault(text);
        if (!fault) return fail(QStringLiteral("unknown fault \"%1\" (see --help)").arg(text));
        unit.add_fault(*fault);
    }
    unit.set_paced(paced);
    std::optional<Device> then_device;
    if (parser.isSet(QStringLiteral("then-device"))) {
        const QString then_kind = parser.value(QStringLiteral("then-device"));
        // The second device is made with default options, so --firmware, --battery and the other
        // switches shape only the first device.
        then_device = Device::make(then_kind);
        if (!then_device) return fail(QStringLiteral("unknown device kind \"%1\"").arg(then_kind));
    }
    if (parser.isSet(QStringLiteral("swap-after-writes"))) {
        bool ok = false;
        const int n = parser.value(QStringLiteral("swap-after-writes")).toInt(&ok);
        if (!ok || n < 1) return fail(QStringLiteral("--swap-after-writes needs a number of 1 or more"));
        if (!then_device) return fail(QStringLiteral("--swap-after-writes needs --then-device"));
        // The unit takes the replacement device itself here. then_device is then reset, so the
        // read-based swap below is never connected, and the two swap modes do not both apply.
        unit.swap_after_writes(n, *then_device);
        then_device.reset();
    }
    // A default of 1 means the swap comes one second after the first image read.
    int reads_before_swap = 1;
    if (parser.isSet(QStringLiteral("swap-after-reads"))) {
        bool ok = false;
        reads_before_swap = parser.value(QStringLiteral("swap-after-reads")).toInt(&ok);
        if (!ok || reads_before_swap < 1)
            return fail(QStringLiteral("--swap-after-reads needs a number of 1 or more"));
        if (!then_device) return fail(QStringLiteral("--swap-after-reads needs --then-device"));
    }
    if (then_device) {
        // The lambdas capture then_device and reads_before_swap by reference. This works because
        // both live in main until app.exec() returns. Each "ER" lowers the counter. With
        // --swap-after-reads 3 the counter goes 3, 2, 1, 0: the first two reads return early and
        // the third starts the timer. got is emitted before the image reply is built, so swapping
        // at once would make the new device answer that read; the one-second delay leaves that
        // reply to the old device.
        QObject::connect(
            &unit, &SimulatedUnit::got, &unit, [&unit, &then_device, &reads_before_swap](const Received& r) {
                if (r.what != QLatin1String("ER") || !then_device || --reads_before_swap > 0) return;
                // Once the image has gone out.
                QTimer::singleShot(1000, &unit, [&unit, &then_device] {
                    // Several reads can start timers before the first timer fires. Only the first
                    // timer to fire still finds then_device, so only one swap happens.
                    if (!then_device) return;
                    print(QStringLiteral("velmor-sim: %1 answers from now on").arg(then_device->kind));
                    unit.set_device(*then_device);
                    then_device.reset();
                });
            });
    }
    // Each log line gets the wall-clock time, to the millisecond.
    unit.set_log([](const QString& line) {
        print(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + line);
    });

    // Returns an error text, or nullopt on success or when no link was asked for. An existing
    // symbolic link at the path is replaced. Any other existing file is reported instead and left
    // in place, so a regular file is never overwritten.
    const auto make_link = [](const QString& target, const QString& link) -> std::optional<QString> {
        if (link.isEmpty()) return std::nullopt;
        const QFileInfo info(link);
        if (info.isSymLink())
            QFile::remove(link);
        else if (info.exists())
            return QStringLiteral("%1 exists and is not a symbolic link; not replacing it").arg(link);
        if (::symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()) != 0)
            return QStringLiteral("cannot create the link %1").arg(link);
        return std::nullopt;
    };
    QString link = parser.value(QStringLiteral("link"));
    // The link points at the pseudo-terminal slave, which the program opens as its serial device.
    if (const auto error = make_link(unit.device_path(), link)) return fail(*error);

    const QString programmer_link = parser.value(QStringLiteral("programmer"));
    std::unique_ptr<Stk500Programmer> programmer;
    // The programmer is only created when --programmer gives a path, so --programmer-silent on its
    // own does nothing.
    if (!programmer_link.isEmpty()) {
        programmer = std::make_unique<Stk500Programmer>();
        if (!programmer->ok()) return fail(QStringLiteral("cannot open a pseudo-terminal"));
        if (parser.isSet(QStringLiteral("programmer-silent"))) programmer->set_silent_from(1);
        if (const auto error = make_link(programmer->device_path(), programmer_link)) return fail(*error);
        print(QStringLiteral("velmor-sim: STK500v2 programmer on %1 (linked as %2)%3")
                  .arg(programmer->device_path(), programmer_link,
                       parser.isSet(QStringLiteral("programmer-silent")) ? QStringLiteral(", silent")
                                                                         : QString()));
    }

    // The sublevel is left out for ZR modules, and pacing is named only when it is on.
    const Device& d = unit.device();
    print(QStringLiteral("velmor-sim: %1, type reply \"%2\", firmware %3%4%5")
              .arg(d.kind, QString::fromLatin1(d.type_reply))
              .arg(d.firmware())
              .arg(d.is_module() ? QString() : QStringLiteral(", sublevel %1").arg(d.sublevel()))
              .arg(paced ? QStringLiteral(", 4800-baud pacing") : QString()));
    // The hint names the link when one was made, and the pseudo-terminal path otherwise.
    const QString path = link.isEmpty() ? unit.device_path() : link;
    print(QStringLiteral("velmor-sim: serving on %1%2")
              .arg(unit.device_path(),
                   link.isEmpty() ? QString() : QStringLiteral(" (linked as %1)").arg(link)));
    // The COM number is printed as given; it is not checked, because it only appears in this hint.
    print(QStringLiteral("velmor-sim: map COM%1 to it with VELMOR_COM%1=%2")
              .arg(parser.value(QStringLiteral("com")), path));

    // If pipe() fails no handler is installed, and the three signals keep their default action.
    if (::pipe(quit_pipe) == 0) {
        std::signal(SIGINT, on_signal);
        std::signal(SIGTERM, on_signal);
        std::signal(SIGHUP, on_signal);
    }
    QSocketNotifier quit_notifier(quit_pipe[0], QSocketNotifier::Read);
    // quit() runs in the event loop, outside signal context, so exec() returns normally and the
    // cleanup below still runs.
    QObject::connect(&quit_notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    const int rc = app.exec();
    // A path is only removed if it is still a symbolic link, so a file that has taken its place is
    // kept.
    for (const QString& l : {link, programmer_link})
        if (!l.isEmpty() && QFileInfo(l).isSymLink()) QFile::remove(l);
    print(QStringLiteral("velmor-sim: stopped"));
    return rc;
}
