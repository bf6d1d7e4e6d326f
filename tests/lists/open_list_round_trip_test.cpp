// Opening a saved list shows it and changes nothing in it: a list saved after a read, opened and
// saved again is the same file, whatever was read before in the run.
#include "../readall/read_fixture.h"
#include "saved_list_run.h"

#include "frame/main_list_lines.h"
#include "lists/saved_lists.h"
#include "lists/vehicle_list_file.h"
#include "platform/text_file.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace velmor::test {
namespace {

// The lines in which the file now differs from what it held, for the failure message.
std::string changed_lines(const QString& path, const QByteArray& before) {
    const QStringList now = QString::fromLatin1(file_bytes(path)).split(QStringLiteral("\r\n"));
    const QStringList old = QString::fromLatin1(before).split(QStringLiteral("\r\n"));
    QStringList out;
    for (qsizetype i = 0; i < std::max(now.size(), old.size()); ++i)
        if (now.value(i) != old.value(i))
            out << QStringLiteral("line %1: %2 -> %3").arg(i + 1).arg(old.value(i), now.value(i));
    return out.join(u'\n').toStdString();
}

// A decoder or module of the simulated unit; 0 keeps the kind's own value.
struct Device {
    const char* kind;
    int module_version = 0;
    int sublevel = 0;
    bool names_missing_file = false; // the read says that no explanation file fits it
};

// Every layout a saved list has: decoder types 0 to 6 and 57, types 7 and 8 with each firmware
// and variant (lists of 182 rows of firmware 6 among them), and the ZR module in each version.
const Device kLayouts[] = {
    {"04"},
    {"14"},
    {"15"},
    {"16"},
    {"24"},
    {"25"},
    {"26"},
    {"A7"},
    {"27"},
    {"27-fw0"},
    {"27-fw4"},
    {"27-lane"},
    {"27-byte80"},
    {"27-battery"},
    {"28-fw1"},
    {"28"},
    {"28-lane"},
    {"28-fw4"},
    {"27-fw6"},
    {"28-fw6-lane"},
    {"28-fw6", 0, 3, true},
    {"28-battery"},
    {"28-battery-fw8"},
    {"80", 1},
    {"80", 2},
    {"80", 3},
    {"80", 4},
    {"80-hw43"},
};

std::string device_name(const Device& d) {
    QString name = QLatin1String(d.kind);
    if (d.module_version) name += QStringLiteral(" version %1").arg(d.module_version);
    if (d.sublevel) name += QStringLiteral(" sublevel %1").arg(d.sublevel);
    return name.toStdString();
}

// CVs that share an image byte with another CV (CV2 and CV97, CV5 and CV70, CV24 and CV116,
// CV27 and CV59), and CV99.
const std::pair<int, int> kSharedBytes[] = {{2, 97}, {5, 70}, {24, 116}, {27, 59}, {99, 0}};

class OpenListRoundTrip : public ReadWindowFixture {
  protected:
    OpenListRoundTrip() {
        qputenv("VELMOR_HOME", home.path().toUtf8());
        // The data files of the program: each layout with its own number of rows.
        s.services.program_folder = qEnvironmentVariable("VELMOR_DATA_DIR");
        lists = install_lists(*form);
    }
    ~OpenListRoundTrip() override { qunsetenv("VELMOR_HOME"); }

    void read(const Device& d) {
        sim::DeviceOptions options;
        if (d.module_version) options.module_version = d.module_version;
        if (d.sublevel) options.sublevel = d.sublevel;
        prompts.clear();
        connect_device(QLatin1String(d.kind), options);
        if (d.names_missing_file) prompts.expect_answer(Answer::Ok);
        form->Start->click();
        ASSERT_EQ(prompts.shown().size(), d.names_missing_file ? 1u : 0u)
            << prompts.messages().join(" | ").toStdString();
    }
    // After the read, CV2, CV5, CV24, CV27 and CV99 were written alone: the list holds values
    // that the CVs sharing their image bytes do not.
    void write_shared_byte_cvs() {
        for (const auto& [cv, sharing] : kSharedBytes) {
            if (s.cv_table.cell(cv, 1).isEmpty()) continue;
            const int other = sharing ? s.cv_table.cell(sharing, 2).toInt() : 0;
            const QString written = QString::number((other + 7 * cv) % 256);
            s.cv_table.set(cv, 2, written);
            s.cv_table.set(cv, 15, written);
        }
    }
    QString save_as(const char* name) {
        const QString path = vehicle_list_folder() + u'/' + QLatin1String(name);
        prompts.clear();
        prompts.expect_text(path);
        lists->mnu_save_as_Click();
        return path;
    }
    // Every line the opened list shows for a CV written alone holds the list's value.
    static void expect_shown_as_saved(const Session& o, const CvTable& saved) {
        for (const auto& [cv, sharing] : kSharedBytes)
            for (const QString& line : o.main_list.stringList())
                if (line.startsWith(cv_line_prefix(cv))) {
                    EXPECT_EQ(line, cv_line(cv, saved.cell(cv, 2)));
                }
    }

    QTemporaryDir home;
    SavedLists* lists = nullptr;
};

// Saved after a read, opened in a new run through File > Open, saved again: the same bytes.
TEST_F(OpenListRoundTrip, EveryLayoutSavesAgainByteForByte) {
    for (const Device& layout : kLayouts) {
        SCOPED_TRACE(device_name(layout));
        read(layout);
        write_shared_byte_cvs();
        const QString path = save_as("list.vmr");
        const QByteArray bytes = file_bytes(path);
        ASSERT_FALSE(bytes.isEmpty());

        NewRun run(s);
        prompts.clear();
        prompts.expect_answer(Answer::No); // do not read the decoder first
        prompts.expect_text(path);
        run.lists->mnu_open_Click();
        ASSERT_EQ(run.s.files.list_file_path, path) << prompts.messages().join(" | ").toStdString();
        expect_shown_as_saved(run.s, s.cv_table);

        prompts.clear();
        prompts.expect_answer(Answer::Yes); // overwrite
        run.lists->mnu_save_Click();
        EXPECT_TRUE(file_bytes(path) == bytes) << changed_lines(path, bytes);
        QFile::remove(path);
    }
}

// Opened right after a read of another decoder or module (another sublevel, lane control,
// module version): the list is shown as saved, saved again unchanged, and what the read found
// stays as it was.
TEST_F(OpenListRoundTrip, OpeningAfterAnotherReadChangesNeitherListNorRead) {
    const struct {
        Device list;
        Device before;
    } cases[] = {
        {{"28-fw6", 0, 3, true}, {"27-fw6"}},
        {{"28-fw6", 0, 3, true}, {"28-fw6-lane"}},
        {{"80", 3}, {"80", 1}},
        {{"80", 1}, {"80-hw43"}},
        {{"27-fw6"}, {"28-fw6-lane"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(device_name(c.list) + " after " + device_name(c.before));
        read(c.list);
        write_shared_byte_cvs();
        const QString path = save_as("list.vmr");
        const QByteArray bytes = file_bytes(path);
        const CvTable saved = s.cv_table;
        const int rows = parse_vehicle_list(read_text_lines(path).lines).list.row_count;

        read(c.before);
        const DecoderState found = s.decoder;
        prompts.clear();
        prompts.expect_text(path);
        if (rows != s.files.line_count) prompts.expect_answer(Answer::No); // open it all the same
        lists->mnu_open_Click();
        ASSERT_EQ(s.files.list_file_path, path) << prompts.messages().join(" | ").toStdString();
        expect_shown_as_saved(s, saved);
        EXPECT_EQ(s.decoder.firmware_sublevel, found.firmware_sublevel);
        EXPECT_EQ(s.decoder.lane_control_on, found.lane_control_on);
        EXPECT_EQ(s.decoder.lane_choice, found.lane_choice);
        EXPECT_EQ(s.decoder.servo1_address, found.servo1_address);
        EXPECT_EQ(s.decoder.module_version, found.module_version);

        prompts.clear();
        prompts.expect_answer(Answer::Yes); // overwrite
        lists->mnu_save_Click();
        EXPECT_TRUE(file_bytes(path) == bytes) << changed_lines(path, bytes);
        QFile::remove(path);
    }
}

} // namespace
} // namespace velmor::test
