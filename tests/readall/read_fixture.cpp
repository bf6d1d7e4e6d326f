/*
 * Builds the common ground for the read-all tests. It writes a folder of small generated data
 * files once per test process, fills message, caption and menu texts whose content carries their
 * own number, and provides fixtures that wire a Session to scripted prompts, a COM port map and,
 * for the window fixture, the main form, link controls and a simulated unit. Every generated line
 * carries its file's tag and the block or CV number, so a test can read back which file and which
 * position a table row came from. ReadWindowFixture builds on ReadFixture, and its destructor
 * takes the link apart before the form.
 */
#include "read_fixture.h"

#include "frame/main_list_lines.h"
#include "readall/file_choice.h"

#include "platform/text_file.h"
#include "platform/waits.h"

#include <QComboBox>
#include <QDir>

namespace velmor::test {

namespace {
// Time-outs in these tests: 5000 ms become 200 ms (read once, before the first timer starts).
const bool timer_scale_set = [] {
    // The lambda runs during static initialization of this file, before any test body. The
    // constructor's check of timer_scale_set and timer_scale() fails a test if the scale did not
    // take effect.
    qputenv("VELMOR_TIMER_SCALE", "0.2");
    return true;
}();

// The CV that line or block k (from 1) of a file stands for: files whose lines are put in place
// of others start elsewhere. Their texts keep k, so a test sees where each line went.
int cv_of(const QString& name, bool standard, int k) {
    // The first matching name wins. A QN line k=1 maps to 182 in a standard file and 183 in an
    // explanation file. A Tacho file gives 25, 56, then 183 and 184 for k=3 and 4. A _neu file
    // gives 28, then 30 for k=2. A standard _V1 file gives 160 for k=1.
    if (name.contains(QStringLiteral("QN"))) return (standard ? 181 : 182) + k;
    if (name.contains(QStringLiteral("Tacho"))) return k == 1 ? 25 : k == 2 ? 56 : 180 + k;
    if (name.contains(QStringLiteral("_neu"))) return k == 1 ? 28 : 28 + k;
    if (standard && name.contains(QStringLiteral("_V1"))) return 159 + k;
    return k;
}

// Each block is three lines: the header 'NNN;2' with the CV padded to three digits, the text
// '<tag> CV<k>' and a fixed second line. 200 blocks therefore make 600 lines, and a Tacho file's
// third block is headed '183;2' but reads '<tag> CV3'.
QStringList explanation_lines(const QString& name, const QString& tag, int blocks) {
    QStringList lines;
    for (int k = 1; k <= blocks; ++k)
        lines << QStringLiteral("%1;2").arg(cv_of(name, false, k), 3, 10, QLatin1Char('0'))
              << tag + QStringLiteral(" CV%1").arg(k) << QStringLiteral("second line");
    return lines;
}

// Each CV line has 14 fields: CV, 'v', k mod 7, '<tag> k', eight empty fields, '0 - 255' and '--'.
// For k=160 the value field is 6. The optional 'Kopf;' header shifts every CV line down by one.
QStringList standard_lines(const QString& name, const QString& tag, int cvs, bool header) {
    QStringList lines;
    if (header) lines << QStringLiteral("Kopf;") + tag;
    for (int k = 1; k <= cvs; ++k) {
        QStringList f{QString::number(cv_of(name, true, k)), QStringLiteral("v"), QString::number(k % 7),
                      tag + QStringLiteral(" %1").arg(k)};
        for (int i = 5; i <= 12; ++i)
            f << QString();
        f << QStringLiteral("0 - 255") << QStringLiteral("--");
        lines << f.join(u';');
    }
    return lines;
}
} // namespace

// Each text is the number padded to four digits, then a letter, then the plain number, so message
// 7 is stored as '0007m7'. Messages and captions run to 1000, menus to 500, and captions and menus
// carry a tab-separated tail.
void fill_read_texts(Session& s) {
    for (int n = 1; n <= 1000; ++n) {
        s.texts.var_texts.set_entry(n, QStringLiteral("%1m%2").arg(n, 4, 10, QLatin1Char('0')).arg(n));
        s.texts.caption_texts.set_entry(n,
                                        QStringLiteral("%1c%2\ttail").arg(n, 4, 10, QLatin1Char('0')).arg(n));
        if (n <= 500)
            s.texts.menu_texts.set_entry(
                n, QStringLiteral("%1M%2\ttail").arg(n, 4, 10, QLatin1Char('0')).arg(n));
    }
}

// The code relies on replacement_file yielding a name for every pair of flag and language. A
// secondary_file that yields nothing is skipped.
void write_read_data_files(const QString& folder) {
    QStringList names = all_chosen_file_names();
    for (bool standard : {false, true})
        for (int lang = 1; lang <= 5; ++lang) {
            for (int type : {7, 8})
                for (int fw : {6, 7})
                    if (const auto n = secondary_file(standard, type, fw, lang)) names << *n;
            names << *replacement_file(standard, lang);
        }
    // Different combinations can name the same file, and each file is written only once.
    names.removeDuplicates();
    for (const QString& name : names) {
        // The kind is read from the name alone: names starting with 'CV_Standart' get CV lines,
        // and all others get explanation blocks.
        const bool standard = name.startsWith(QStringLiteral("CV_Standart"));
        const bool small = name.contains(QStringLiteral("QN")) || name.contains(QStringLiteral("Tacho")) ||
                           name.contains(QStringLiteral("_neu"));
        // Files whose lines are put in place of others have no header line.
        const bool header = !small && !name.contains(QStringLiteral("_V1"));
        // Dropping the four-character extension makes 'CV_exp.txt' label its texts 'CV_exp'.
        const QString tag = name.chopped(4);
        const QStringList lines = standard ? standard_lines(name, tag, small ? 30 : 256, header)
                                           : explanation_lines(name, tag, small ? 20 : 200);
        // ASSERT_TRUE returns from this function at the first failed write, so any files after it
        // are not written.
        ASSERT_TRUE(write_text_lines(folder + u'/' + name, lines).ok) << name.toStdString();
    }
}

// A block loaded from CV_exp.txt reads 'CV_exp CV1' and yields 'CV_exp'. An empty row yields an
// empty string.
QString explanation_source(const Session& s, int row) {
    return s.explanation_table.line(row, 1).section(u' ', 0, 0);
}

// Row 160 loaded from a companion reads '<companion tag> 1' and yields the companion's tag.
QString standard_source(const Session& s, int row) {
    return s.cv_table.cell(row, 4).section(u' ', 0, 0);
}

QString shared_data_folder() {
    // Both statics live until the process exits: every test shares one folder, and the files are
    // written only on the first call.
    static QTemporaryDir shared;
    static const bool written = [] {
        write_read_data_files(shared.path());
        return true;
    }();
    return written ? shared.path() : QString();
}

ReadFixture::ReadFixture() {
    EXPECT_TRUE(timer_scale_set && timer_scale() < 1.0);
    // Every test reads the same data files; a test writes files of its own under new names.
    folder = shared_data_folder();
    // File lookups go to the shared folder whatever the working directory is.
    s.services.program_folder = folder;
    // The session's services point at members of this fixture. s is declared after prompts and
    // com, so it is destroyed before them.
    s.services.prompts = &prompts;
    s.services.com = &com;
    s.settings.com_port = kCom;
    s.settings.language = 1;
    // Each end_program call adds one, so a test can assert how often the program would have ended.
    s.procedures.end_program = [this] { ++ended; };
    fill_read_texts(s);
}

ReadFixture::~ReadFixture() {
    // Runs after every test body: any scripted answer left unused fails the test.
    EXPECT_TRUE(prompts.all_answered()) << "a scripted answer was not used";
}

ReadWindowFixture::ReadWindowFixture() {
    form = std::make_unique<Hauptform>(s);
    // The CV combo lists 1 to 139 as text, and index 0 (CV1) is selected.
    for (int cv = 1; cv <= 139; ++cv)
        form->CV_Nummer->addItem(QString::number(cv));
    form->CV_Nummer->setCurrentIndex(0);
    controls = std::make_unique<WidgetLinkControls>(form.get());
    // The link takes the form's Timer1 and the controls. The session's programmer_link then points
    // at it, so reads go through this link.
    link = std::make_unique<ProgrammerLink>(s, form->Timer1, controls.get());
    s.services.programmer_link = link.get();
    read_all = install_read_all(*form);
}

ReadWindowFixture::~ReadWindowFixture() {
    // The port is closed and the session's pointer cleared before the link dies. The form goes
    // last because the link holds its timer.
    com.close();
    s.services.programmer_link = nullptr;
    link.reset();
    form.reset();
}

sim::Device& ReadWindowFixture::connect_device(const QString& kind, const sim::DeviceOptions& options) {
    // Closing drops any open port, so the next read opens it onto the new unit.
    com.close();
    auto device = sim::Device::make(kind, options);
    EXPECT_TRUE(device) << kind.toStdString();
    // The new unit replaces the previous one, whose received log goes with it.
    unit = std::make_unique<sim::SimulatedUnit>(*device);
    EXPECT_TRUE(unit->ok());
    unit->map_to_com(kCom);
    return unit->device();
}

QStringList ReadWindowFixture::frames() const {
    QStringList out;
    // Only items labelled 'frame…' count. Byte 0 plus one is the CV and byte 1 the value, both
    // unsigned, so bytes 0x1C and 0x05 give '29=5'.
    for (const sim::Received& r : unit->received())
        if (r.what.startsWith(QLatin1String("frame")))
            out << QStringLiteral("%1=%2").arg(quint8(r.bytes[0]) + 1).arg(quint8(r.bytes[1]));
    return out;
}

QString ReadWindowFixture::line_of(int cv) const {
    const QStringList lines = s.main_list.stringList();
    const int i = cv_line_index(lines, cv);
    // A negative index means no line with that exact CV, and gives an empty string.
    return i < 0 ? QString() : lines[i];
}

int ReadWindowFixture::identifications() const {
    int n = 0;
    for (const sim::Received& r : unit->received())
        n += r.what == u"%";
    return n;
}

} // namespace velmor::test
