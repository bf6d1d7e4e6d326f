/*
 * Tests the menu commands that load a model's standard list. Each command picks a standard file,
 * an explanation file and, for VM07 and VM08, a V1 file by model and language from the program
 * folder. It then replaces the CV table, explanation table and main list, and sets the decoder
 * type, code and identity. ModelListTest gives a Session with message texts, scripted prompts and
 * a read procedure that only counts calls. Parameter tables check file names, list layouts for
 * each decoder state and the search for the CV160 record in V1 lines. Further tests cover missing
 * files leaving the old list, the question asked before any read, and the panel, captions and
 * menus a menu command sets.
 */
#include "lists/model_standard_lists.h"

#include "../cvtable/cvtable_fixture.h"
#include "cvtable/detail_display.h"
#include "frame/cv_list_format.h"
#include "frame/hauptform.h"
#include "platform/text_file.h"
#include "readall/explanation_loading.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// Expected message texts use CR LF line breaks.
const QString kCrLf = QStringLiteral("\r\n");

// The shipped data folder, used both as the program folder and to read the expected file contents.
QString data_dir() {
    return qEnvironmentVariable("VELMOR_DATA_DIR");
}

// A failed read is recorded as a test failure, and the lines of the failed result are still
// returned.
QStringList data_lines(const QString& name) {
    const TextReadResult r = read_text_lines(data_dir() + u'/' + name);
    EXPECT_TRUE(r.ok) << qPrintable(name);
    return r.lines;
}

// A main window whose program folder is the shipped data, with a decoder read before.
class ModelListTest : public ::testing::Test {
  protected:
    // fill_texts gives the Session its message texts, from which the expected strings such as
    // "m746 256" are built. The read procedure only counts, so a Yes answer is seen as one more
    // read without any device.
    ModelListTest() {
        test::fill_texts(s);
        s.services.program_folder = data_dir();
        s.services.prompts = &prompts;
        s.procedures.read_all_cvs = [this] { ++reads; };
        // Reads the user starts are counted by the same counter.
        s.procedures.read_answering = s.procedures.read_all_cvs; // the user's own reads
        s.settings.language = 1;
        // A decoder counts as read with type 3, so the loads ask no question unless a test undoes
        // this.
        s.flags.decoder_read = true;
        s.link.decoder_type = 3;
        // Item i selects CV i + 1, so setting index 28 later makes CV29 current.
        for (int i = 1; i <= 256; ++i)
            form.CV_Nummer->addItem(QString::number(i));
        form.CV_Nummer->setCurrentIndex(0);
    }
    // Every answer queued with expect_answer must have been used by the end of each test.
    ~ModelListTest() override { EXPECT_TRUE(prompts.all_answered()); }

    // A list of another decoder that a load must replace whole.
    void old_list() {
        // Fills all 256 rows with values that no standard file holds: "old" values, a pending
        // value "7" in column 15, and explanations in columns 1 and 60. A load that replaces the
        // list leaves none of them, and one that fails leaves all of them.
        for (int cv = 1; cv <= 256; ++cv) {
            s.cv_table.set(cv, 2, QStringLiteral("old"));
            s.cv_table.set(cv, 15, QStringLiteral("7"));
            s.explanation_table.set(cv, 1, QStringLiteral("old"));
            s.explanation_table.set(cv, 60, QStringLiteral("old60"));
        }
        s.main_list.setStringList({QStringLiteral("old line")});
        s.files.list_file_path = QStringLiteral("/home/u/Velmor_CV/CV_listen/Lok.txt");
        s.files.standard_file_path = QStringLiteral("old.txt");
        s.files.line_count = 256;
    }
    // A copy of the main list's lines.
    QStringList list() const { return s.main_list.stringList(); }
    void load(StandardModel m) {
        using Click = void (*)(Hauptform&);
        // Indexed by the enum's value, so this order must match the order of StandardModel: VM07,
        // VM08, VM04, VM04_neu, VM05, VM06.
        static const Click clicks[] = {mnu_VM07_Click,     mnu_VM08_Click, mnu_VM04_Click,
                                       mnu_VM04_neu_Click, mnu_VM05_Click, mnu_VM06_Click};
        clicks[static_cast<int>(m)](form);
    }

    test::ScriptedPrompts prompts;
    // Declared before form, which is built from s, so the Session exists when the window is
    // constructed.
    Session s;
    Hauptform form{s};
    int reads = 0;
};

// The expected outcome of loading one model in one language. speed_text is the number of the
// message text that speed_range_text must equal, and chip_code 1 marks the 328 chip.
struct ModelCase {
    StandardModel model;
    int language;
    const char* standard;
    const char* explanation;
    int lines;           // main list lines, closing lines included
    const char* heading; // the middle closing line
    int decoder_type;
    const char* code;
    int speed_text;
    int chip_code;
};

class ModelFiles : public ModelListTest, public ::testing::WithParamInterface<ModelCase> {};

// Starts from the old list and firmware sublevel 2, which gives no CV99 line in the VM04 family
// layouts.
TEST_P(ModelFiles, LoadTheModelsFilesOfTheLanguageAndListThem) {
    const ModelCase& c = GetParam();
    s.settings.language = c.language;
    s.decoder.firmware_sublevel = 2;
    old_list();
    // The one Ok answers the message about the old list's dropped values.
    prompts.expect_answer(Answer::Ok);
    load(c.model);
    // A decoder was read: no question, only a word on the old list's waiting values dropped.
    EXPECT_EQ(prompts.messages(), QStringList{"m746 256"});

    const QStringList standard = data_lines(QString::fromLatin1(c.standard));
    const QStringList explanation = data_lines(QString::fromLatin1(c.explanation));
    EXPECT_TRUE(s.files.standard_file_path.endsWith(u'/' + QLatin1String(c.standard)));
    // The file's first line is not counted, and the buffer is 1-based: line_buffer[2] holds the
    // file's second line, standard[1].
    EXPECT_EQ(s.files.line_count, standard.size() - 1);
    EXPECT_EQ(s.files.line_buffer[2], standard[1]);
    // Row k holds line k + 1 of the file, in the file's language.
    for (int cv : {1, 29, 97, 139}) {
        // Column n of the table holds field n - 1 of the CV's line: field 1 goes to column 2,
        // field 3 to column 4 and field 12 to column 13.
        const QStringList fields = split_cv_line(standard[cv]);
        EXPECT_EQ(s.cv_table.cell(cv, 2), fields[1]) << cv;
        EXPECT_EQ(s.cv_table.cell(cv, 4), fields[3]) << cv;
        EXPECT_EQ(s.cv_table.cell(cv, 13), fields[12]) << cv;
        EXPECT_TRUE(s.cv_table.cell(cv, 15).isEmpty()) << "no pending value of the old list";
    }
    // A file of N lines fills rows 1 to N - 1, so row N is the first row past the file.
    EXPECT_TRUE(s.cv_table.cell(standard.size(), 2).isEmpty()) << "rows beyond the file are empty";
    EXPECT_EQ(s.explanation_table.line(1, 0), explanation[0]);
    EXPECT_EQ(s.explanation_table.line(1, 1), explanation[1]);
    // Column 60 and row 256 held "old" values before, so their being empty shows the explanations
    // were replaced whole.
    EXPECT_TRUE(s.explanation_table.line(1, 60).isEmpty());
    EXPECT_TRUE(s.explanation_table.line(256, 1).isEmpty());

    const QStringList l = list();
    ASSERT_EQ(l.size(), c.lines);
    // The first 28 lines run downward from CV97 to CV70: line i shows field 1 of standard[97 - i],
    // numbered i + 1 and padded to two places.
    EXPECT_EQ(l[0], "m301  1 = " + split_cv_line(standard[97])[1]);
    EXPECT_EQ(l[27], "m301 28 = " + split_cv_line(standard[70])[1]);
    // A blank line parts that block from the CV lines, which start with CV1 at index 29.
    EXPECT_EQ(l[28], " ");
    EXPECT_EQ(l[29], "CV1  = " + s.cv_table.cell(1, 2));
    EXPECT_EQ(l[89], "CV69 = " + s.cv_table.cell(69, 2));
    // A range line stands for CV70 to CV80. CV99 has no line at sublevel 2, so CV100 follows CV98
    // directly.
    EXPECT_EQ(l[91], "CV70 - CV80 m300");
    EXPECT_EQ(l[93], "CV98 = " + s.cv_table.cell(98, 2));
    EXPECT_EQ(l[94], "CV100 = " + s.cv_table.cell(100, 2));
    EXPECT_EQ(l[133], "CV139 = " + s.cv_table.cell(139, 2));
    // Every list ends with three closing lines: a blank, the model's heading and a blank.
    EXPECT_EQ(l.mid(c.lines - 3), QStringList({" ", QString::fromLatin1(c.heading), " "}));

    EXPECT_EQ(s.link.decoder_type, c.decoder_type);
    EXPECT_EQ(s.preset.decoder_code, QString::fromLatin1(c.code));
    EXPECT_EQ(s.identity.speed_range_text, s.message_text(c.speed_text));
    EXPECT_EQ(s.identity.chip_code, c.chip_code);
    EXPECT_EQ(s.identity.chip_is_168, c.chip_code == 0);
    EXPECT_EQ(s.identity.chip_is_328, c.chip_code == 1);
    EXPECT_TRUE(s.flags.decoder_read);
    // The load names no list file, so the next save asks for a name.
    EXPECT_TRUE(s.files.list_file_path.isEmpty()) << "saving asks for a name";
}

// Test names are the case indexes. VM07 and VM08 lists have 157 lines and the others 137. VM04
// loads the same files for languages 1 and 3.
INSTANTIATE_TEST_SUITE_P(Table, ModelFiles,
                         ::testing::Values(ModelCase{StandardModel::VM07, 1, "CV_Standart_vm07.txt",
                                                     "CV_exp_vm07.txt", 157, "VM07", 7, "27", 298, 1},
                                           ModelCase{StandardModel::VM07, 3, "CV_Standart_vm07en.txt",
                                                     "CV_exp_vm07_EN.txt", 157, "VM07", 7, "27", 298, 1},
                                           ModelCase{StandardModel::VM08, 5, "CV_Standart_vm08fr.txt",
                                                     "CV_exp_vm08_FR.txt", 157, "VM08", 8, "28", 298, 1},
                                           ModelCase{StandardModel::VM08, 2, "CV_Standart_vm08nl.txt",
                                                     "CV_exp_vm08_NL.txt", 157, "VM08", 8, "28", 298, 1},
                                           ModelCase{StandardModel::VM04, 1, "CV_Standart180.txt",
                                                     "CV_exp.txt", 137, "m203", 0, "04", 299, 0},
                                           ModelCase{StandardModel::VM04, 3, "CV_Standart180.txt",
                                                     "CV_exp.txt", 137, "m203", 0, "04", 299, 0},
                                           ModelCase{StandardModel::VM04_neu, 4, "CV_Standart172.txt",
                                                     "CV_exp_v1.txt", 137, "m204", 0, "14", 298, 0},
                                           ModelCase{StandardModel::VM04_neu, 1, "CV_Standart172.txt",
                                                     "CV_exp_v1.txt", 137, "m204", 0, "14", 298, 0},
                                           ModelCase{StandardModel::VM05, 2, "CV_Standart172_v1_5.txt",
                                                     "CV_exp_v1_5.txt", 137, "VM05", 1, "15", 298, 1},
                                           ModelCase{StandardModel::VM06, 5, "CV_Standart172_v1_6.txt",
                                                     "CV_exp_v1_6.txt", 137, "VM06", 2, "16", 298, 1}),
                         [](const auto& info) { return std::to_string(info.index); });

// A value the standard file holds to write (a 15th field) waits where the list shows it, marked,
// and nowhere else.
TEST_F(ModelListTest, AValueTheFileHoldsToWriteWaitsMarkedWhereTheListShowsIt) {
    // The program folder links every data file except the VM07 standard file, which is written
    // here in a changed form.
    QTemporaryDir program;
    const QString name = QStringLiteral("CV_Standart_vm07.txt");
    for (const QString& f : QDir(data_dir()).entryList(QDir::Files)) {
        if (f == name) continue;
        ASSERT_TRUE(QFile::link(data_dir() + u'/' + f, program.filePath(f)));
    }
    QStringList lines = data_lines(name);
    // Both lines hold 14 fields, and a 15th field "77" is added to each. CV99 has no list line, so
    // only CV30's value may wait.
    for (const int cv : {30, 99}) { // CV99 has no line of its own
        ASSERT_EQ(split_cv_line(lines[cv]).size(), 14) << cv;
        ASSERT_NE(split_cv_line(lines[cv])[1], "77") << cv;
        lines[cv] += QStringLiteral(";77");
    }
    ASSERT_TRUE(write_text_lines(program.filePath(name), lines).ok);
    s.services.program_folder = program.path();
    load(StandardModel::VM07);
    // waiting_values returns the CVs with a pending value, and only CV30 is one of them.
    EXPECT_EQ(waiting_values(s.cv_table), (std::vector<std::pair<int, QString>>{{30, "77"}}));
    // The list shows the pending value as "[77]" on CV30's own line.
    const QStringList marked = list().filter(QStringLiteral("[77]"));
    ASSERT_EQ(marked.size(), 1);
    EXPECT_TRUE(marked[0].startsWith("CV30 = ")) << marked[0].toStdString();
}

TEST_F(ModelListTest, FileNamesFollowTheLanguageForVm07AndVm08Only) {
    // Returns the standard, explanation and V1 names. Only VM07 and VM08 follow the language (2
    // gives NL, 5 gives FR, 1 gives no suffix) and have a V1 file, while the other models return
    // an empty V1 name.
    const auto f = [](StandardModel m, int language) {
        const StandardListFiles n = standard_list_files(m, language);
        return QStringList{n.standard, n.explanation, n.v1};
    };
    EXPECT_EQ(f(StandardModel::VM07, 2),
              QStringList({"CV_Standart_vm07nl.txt", "CV_exp_vm07_NL.txt", "CV_exp_vm07_V1_NL.txt"}));
    EXPECT_EQ(f(StandardModel::VM08, 5),
              QStringList({"CV_Standart_vm08fr.txt", "CV_exp_vm08_FR.txt", "CV_exp_vm08_V1_FR.txt"}));
    EXPECT_EQ(f(StandardModel::VM08, 1),
              QStringList({"CV_Standart_vm08.txt", "CV_exp_vm08.txt", "CV_exp_vm08_V1.txt"}));
    EXPECT_EQ(f(StandardModel::VM04, 3), QStringList({"CV_Standart180.txt", "CV_exp.txt", ""}));
    EXPECT_EQ(f(StandardModel::VM04_neu, 5), QStringList({"CV_Standart172.txt", "CV_exp_v1.txt", ""}));
    EXPECT_EQ(f(StandardModel::VM06, 2), QStringList({"CV_Standart172_v1_6.txt", "CV_exp_v1_6.txt", ""}));
}

// Sets up what the load must undo: a visible Enter button, a running Timer2 and disabled save
// menus. The connection records filling_fields on each change of the value field.
TEST_F(ModelListTest, MenuCommandSetsPanelTitleCaptionsAndMenus) {
    form.CV_Nummer->setCurrentIndex(28); // CV29
    form.Enter_Taste->setVisible(true);
    form.Timer2->start();
    QList<bool> filling;
    QObject::connect(form.CV_Wert, &QLineEdit::textChanged, [&] { filling.append(s.flags.filling_fields); });
    for (const char* m : {"mnu_save", "mnu_save_as"})
        form.action(QString::fromLatin1(m))->setEnabled(false);
    form.action(QStringLiteral("mnu_VM07"))->setEnabled(true);
    // Connects the menu actions, so the load runs through the action's trigger rather than a
    // direct call.
    install_standard_lists(form);
    form.action(QStringLiteral("mnu_VM07"))->trigger();

    EXPECT_FALSE(form.Enter_Taste->isVisibleTo(&form));
    EXPECT_FALSE(form.Timer2->isActive());
    // Index 28 of CV_Nummer makes CV29 current once the list is loaded.
    EXPECT_EQ(s.current_cv, 29);
    EXPECT_EQ(form.CV_Wert->text(), s.cv_table.cell(29, 2));
    EXPECT_EQ(form.Grenzwert->text(), "0 - 32");
    const ExplanationTable& e = s.explanation_table;
    // The panel shows the title, a blank line, then each further line ended by "\n" up to the
    // first empty column.
    QString titled = e.line(29, 1) + "\n\n";
    for (int i = 2; !e.line(29, i).isEmpty(); ++i)
        titled += e.line(29, i) + u'\n';
    EXPECT_EQ(form.Zusatz_Text->toPlainText(), titled);
    EXPECT_FALSE(filling.isEmpty());
    // filling_fields must be true at every text change, so the value filled in is not taken as one
    // the user typed.
    EXPECT_FALSE(filling.contains(false)) << "the value field is not taken as typed";
    EXPECT_TRUE(form.Alle_speichern->isEnabled());
    EXPECT_TRUE(form.Einzelne_speichern->isEnabled());
    EXPECT_FALSE(form.CV_Wert->isReadOnly());

    EXPECT_EQ(form.windowTitle(), "V07_31xc889");
    EXPECT_EQ(form.Alle_speichern->text(), "c887");
    // The write-all button now writes the loaded values back.
    EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
    for (const char* m : {"mnu_save", "mnu_save_as", "mnu_fahrstufen"})
        EXPECT_TRUE(form.action(QString::fromLatin1(m))->isEnabled()) << m;
    for (const char* m : {"mnu_suchen", "mnu_index", "mnu_suchen_generell", "mnu_vergleichen"})
        EXPECT_TRUE(form.action(QString::fromLatin1(m))->isVisible()) << m;
}

// Type 80 with a firmware number of 0, a reply of 0x02 bytes and a numbered image: the load must
// use only the files and ignore all three.
TEST_F(ModelListTest, AfterAZrModuleReadTheListShowsTheModelsLayoutAndNoModuleValues) {
    old_list();
    s.link.decoder_type = 80;
    s.decoder.firmware_sublevel = 3;
    s.decoder.firmware_number = 0;
    s.link.serial_reply = QByteArray(1024, '\x02'); // would give CV99 "75"
    s.image = test::numbered_image(512, 80);

    prompts.expect_answer(Answer::Ok); // the old list's waiting values are dropped
    mnu_VM07_Click(form);
    QStringList l = list();
    ASSERT_EQ(l.size(), 157) << "the VM07 layout, not only the closing lines";
    EXPECT_EQ(l[153], "CV159 = " + s.cv_table.cell(159, 2));
    // CV183 and explanation row 201 lie beyond the VM07 files, so the old list's "old" values must
    // be gone from them.
    EXPECT_TRUE(s.cv_table.cell(183, 2).isEmpty());
    EXPECT_TRUE(s.explanation_table.line(201, 1).isEmpty());

    s.link.decoder_type = 80;
    // The type is set to 80 again before the second load. At sublevel 3 VM04_neu gets a CV99 line,
    // but its value comes from the standard file.
    mnu_VM04_neu_Click(form);
    l = list();
    ASSERT_EQ(l.size(), 138);
    EXPECT_EQ(l[94], "CV99 = 0") << "the standard file's value, not one from the reply";
    EXPECT_EQ(s.cv_table.cell(99, 2), "0");
    EXPECT_EQ(l[135], " ");
    EXPECT_EQ(l[136], "m204");
}

// The decoder state before a load and the lines expected after it. An empty start means the list
// holds index lines and then the three closing lines.
struct LayoutCase {
    StandardModel model;
    int type_before;
    int firmware_number;
    int lane_control_on;
    int sublevel;
    std::vector<std::pair<int, const char*>> lines; // index, line start ("" = the list ends there)
};

class Layouts : public ModelListTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, FollowTheModelAndTheDecoderState) {
    const LayoutCase& c = GetParam();
    s.link.decoder_type = c.type_before;
    s.decoder.firmware_number = c.firmware_number;
    s.decoder.lane_control_on = c.lane_control_on;
    s.decoder.firmware_sublevel = c.sublevel;
    load(c.model);
    const QStringList l = list();
    for (const auto& [index, start] : c.lines) {
        // For an empty start the list length must be index + 3: the three closing lines come right
        // after.
        if (!*start) {
            EXPECT_EQ(l.size(), index + 3) << "closing lines follow";
            continue;
        }
        ASSERT_LT(index, l.size());
        EXPECT_TRUE(l[index].startsWith(QLatin1String(start))) << index << ": " << qPrintable(l[index]);
    }
}

// VM07 gives 157 lines in most cases. With type 7, firmware 2 and lane control 1 it adds CV160 and
// CV161 lines, while type 0 with lane control 1 adds only CV161 at 154. VM04_neu shows CV99 "0" at
// 94 only at sublevel 3, and at sublevel 2 CV100 takes that index.
INSTANTIATE_TEST_SUITE_P(
    Table, Layouts,
    ::testing::Values(
        LayoutCase{StandardModel::VM07, 3, 0, 0, 3, {{153, "CV159 = "}, {154, ""}}},
        LayoutCase{StandardModel::VM07, 7, 2, 1, 3, {{154, "CV160 = "}, {155, "CV161 = "}, {156, ""}}},
        LayoutCase{StandardModel::VM07, 0, 0, 1, 3, {{154, "CV161 = "}, {155, ""}}},
        LayoutCase{StandardModel::VM07, 80, -1, 2, 3, {{153, "CV159 = "}, {154, ""}}},
        LayoutCase{StandardModel::VM04, 7, 0, 0, 3, {{93, "CV98 = "}, {94, "CV100 = "}, {134, ""}}},
        LayoutCase{StandardModel::VM04_neu, 8, 0, 0, 2, {{94, "CV100 = "}, {134, ""}}},
        LayoutCase{StandardModel::VM04_neu, 5, 0, 0, 3, {{94, "CV99 = 0"}, {95, "CV100 = "}, {135, ""}}},
        LayoutCase{StandardModel::VM06, 2, 0, 0, 3, {{94, "CV99 = 0"}, {134, "CV139 = "}, {135, ""}}}),
    [](const auto& info) { return std::to_string(info.index); });

// With firmware 1 in English, CV160's explanation comes from the first two lines of the English V1
// file, and its list line follows CV159 at index 154.
TEST_F(ModelListTest, Cv160TakesTheRecordOfTheV1File) {
    s.settings.language = 3;
    s.decoder.firmware_number = 1;
    mnu_VM08_Click(form);
    const QStringList v1 = data_lines(QStringLiteral("CV_exp_vm08_V1_EN.txt"));
    EXPECT_EQ(s.explanation_table.line(160, 0), v1[0]);
    EXPECT_EQ(s.explanation_table.line(160, 1), v1[1]);
    EXPECT_EQ(list()[154], "CV160 = " + s.cv_table.cell(160, 2));
}

// A program folder holding copies of some of the data files.
class PartialFolderTest : public ModelListTest {
  protected:
    // The program folder is an empty temporary folder, so only the files a test copies or writes
    // exist in it.
    PartialFolderTest() { s.services.program_folder = dir.path(); }
    void copy(const QString& name) {
        ASSERT_TRUE(QFile::copy(data_dir() + u'/' + name, dir.path() + u'/' + name));
    }
    void write(const QString& name, const QStringList& lines) {
        ASSERT_TRUE(write_text_lines(dir.path() + u'/' + name, lines).ok);
    }
    QTemporaryDir dir;
};

// Only the standard file exists. The load reports the missing explanation file and then changes
// nothing: the values, pending values, count, paths, list, type, code and title all stay as they
// were.
TEST_F(PartialFolderTest, AMissingExplanationFileLosesNothingOfTheOldList) {
    copy(QStringLiteral("CV_Standart_vm07.txt"));
    old_list();
    s.preset.decoder_code = QStringLiteral("24");
    form.setWindowTitle(QStringLiteral("before"));
    prompts.expect_answer(Answer::Ok);
    mnu_VM07_Click(form);
    const QString path = dir.path() + QStringLiteral("/CV_exp_vm07.txt");
    EXPECT_EQ(prompts.messages(), QStringList{"m1 " + path + " m2" + kCrLf + kCrLf});
    EXPECT_EQ(s.cv_table.cell(1, 2), "old");
    EXPECT_EQ(s.cv_table.cell(5, 15), "7");
    EXPECT_EQ(s.explanation_table.line(1, 1), "old");
    EXPECT_EQ(s.files.line_count, 256);
    EXPECT_EQ(s.files.standard_file_path, "old.txt");
    EXPECT_EQ(s.files.list_file_path, "/home/u/Velmor_CV/CV_listen/Lok.txt");
    EXPECT_EQ(list(), QStringList{"old line"});
    EXPECT_EQ(s.link.decoder_type, 3);
    EXPECT_EQ(s.preset.decoder_code, "24");
    EXPECT_EQ(form.windowTitle(), "before");
}

TEST_F(PartialFolderTest, AMissingStandardFileIsToldWithTheModelsMessage) {
    old_list();
    using Click = void (*)(Hauptform&);
    // Each loader with the standard file it misses. The VM04_neu message lacks the two trailing CR
    // LF that the others add.
    const std::tuple<Click, const char*, bool> cases[] = {
        {mnu_VM04_Click, "CV_Standart180.txt", true},
        {mnu_VM04_neu_Click, "CV_Standart172.txt", false},
        {load_vm05_standard_list, "CV_Standart172_v1_5.txt", true}};
    for (const auto& [click, name, breaks] : cases) {
        // The prompts are cleared for each command, so the messages compared are only that
        // command's.
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        click(form);
        EXPECT_EQ(prompts.messages(), QStringList{"m1 " + dir.path() + u'/' + QLatin1String(name) + " m2" +
                                                  (breaks ? kCrLf + kCrLf : "")});
        EXPECT_EQ(list(), QStringList{"old line"});
        EXPECT_EQ(s.cv_table.cell(1, 2), "old");
    }
}

// The V1 file has no CV160 header, so CV160 keeps the line beginning "160;" from the main
// explanation file. No message is shown, and with firmware 2 the list has 158 lines.
TEST_F(PartialFolderTest, AV1FileWithoutTheRecordLeavesCv160sExplanation) {
    copy(QStringLiteral("CV_Standart_vm07.txt"));
    copy(QStringLiteral("CV_exp_vm07.txt"));
    write(QStringLiteral("CV_exp_vm07_V1.txt"), {QStringLiteral("Kopf"), QStringLiteral("nur Text")});
    s.decoder.firmware_number = 2;
    mnu_VM07_Click(form);
    EXPECT_TRUE(prompts.shown().empty());
    const QStringList exp = data_lines(QStringLiteral("CV_exp_vm07.txt"));
    EXPECT_EQ(s.explanation_table.line(160, 0),
              exp[exp.indexOf(QRegularExpression(QStringLiteral("^160;.*")))]);
    EXPECT_EQ(list().size(), 158);
}

// With no decoder read and type -1, the load asks first. Yes runs the read procedure once and
// loads nothing.
TEST_F(ModelListTest, TheQuestionComesOnlyBeforeAnyDecoderWasRead) {
    s.flags.decoder_read = false;
    s.link.decoder_type = -1;
    old_list();
    prompts.expect_answer(Answer::Yes);
    mnu_VM08_Click(form);
    ASSERT_EQ(prompts.shown().size(), 1u);
    const MessageBoxRequest& q = prompts.shown()[0].message;
    // Four text lines with a blank line between the second and third, under title m283, with Yes
    // and No buttons.
    EXPECT_EQ(q.text, "m20" + kCrLf + "m21" + kCrLf + kCrLf + "m22" + kCrLf + "m23" + kCrLf);
    EXPECT_EQ(q.title, "m283");
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(list(), QStringList{"old line"}) << "Yes reads instead of loading";

    prompts.clear();
    // No loads the list. Its message about the dropped pending values is answered with Ok.
    prompts.expect_answer(Answer::No);
    prompts.expect_answer(Answer::Ok); // the old list's waiting values are dropped
    mnu_VM08_Click(form);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(list().size(), 157);
    EXPECT_EQ(prompts.messages().value(prompts.messages().size() - 1), "m746 256");
    // The VM08 load set the type, so VM04 asks nothing and shows nothing, and the shown count
    // stays 2.
    mnu_VM04_Click(form); // the VM08 list made the type 8: no question
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(s.link.decoder_type, 0);
}

// load_vm05_standard_list asks no question even before a read, and leaves the Enter button, timer,
// title, save menu and decoder code as they were. It still sets type 1, enables write-all and
// clears the list file path.
TEST_F(ModelListTest, TheUnguardedVm05ListLeavesQuestionEnterButtonCodeAndMenusAlone) {
    s.flags.decoder_read = false;
    s.link.decoder_type = -1;
    s.decoder.firmware_sublevel = 3;
    form.Enter_Taste->setVisible(true);
    form.Timer2->start();
    form.setWindowTitle(QStringLiteral("before"));
    form.action(QStringLiteral("mnu_save"))->setEnabled(false);
    s.files.list_file_path = QStringLiteral("Lok.txt");
    load_vm05_standard_list(form);
    EXPECT_TRUE(prompts.shown().empty());
    const QStringList l = list();
    // Sublevel 3 adds no CV99 line to this layout, so CV100 stays at index 94.
    ASSERT_EQ(l.size(), 137) << "never a CV99 line";
    EXPECT_EQ(l[94], "CV100 = " + s.cv_table.cell(100, 2));
    EXPECT_EQ(l[135], "VM05");
    ASSERT_NE(s.explanation_table.line(1, 2), "");
    // The panel shows the title and each further line, each followed by a single "\n", with no
    // blank line after the title.
    EXPECT_TRUE(form.Zusatz_Text->toPlainText().startsWith(s.explanation_table.line(1, 1) + u'\n' +
                                                           s.explanation_table.line(1, 2) + u'\n'))
        << "one panel line per file line";
    EXPECT_EQ(s.link.decoder_type, 1);
    EXPECT_TRUE(s.preset.decoder_code.isEmpty());
    EXPECT_TRUE(form.Enter_Taste->isVisibleTo(&form));
    EXPECT_TRUE(form.Timer2->isActive());
    EXPECT_EQ(form.windowTitle(), "before");
    EXPECT_FALSE(form.action(QStringLiteral("mnu_save"))->isEnabled());
    EXPECT_TRUE(form.Alle_speichern->isEnabled());
    EXPECT_TRUE(s.files.list_file_path.isEmpty());
}

// titled_explanation joins column 1, two CR LF and then each line from column 2 ended by CR LF, up
// to the first empty column. Row 1 has no second line and gives only "T", row 2 stops at its gap
// so column 5 is left out, row 3 keeps the breaks around an empty title, and row 4 is empty.
TEST(TitledExplanation, TitleApartOnlyWhenThereIsASecondLine) {
    ExplanationTable t;
    t.set(1, 1, QStringLiteral("T"));
    t.set(2, 1, QStringLiteral("T"));
    t.set(2, 2, QStringLiteral("A"));
    t.set(2, 3, QStringLiteral("B"));
    t.set(2, 5, QStringLiteral("after the gap"));
    t.set(3, 2, QStringLiteral("A"));
    EXPECT_EQ(titled_explanation(t, 1), "T");
    EXPECT_EQ(titled_explanation(t, 2), "T\r\n\r\nA\r\nB\r\n");
    EXPECT_EQ(titled_explanation(t, 3), "\r\n\r\nA\r\n");
    EXPECT_EQ(titled_explanation(t, 4), "");
}

// One run of find_v1_record: the lines given, the status expected, the 1-based header line (0 for
// none) and the record lines expected.
struct V1Case {
    QStringList lines;
    V1Record::Status status;
    int header_line;
    QStringList record;
};

class V1Records : public ::testing::TestWithParam<V1Case> {};

TEST_P(V1Records, StopAtTheEndOfTheFile) {
    const V1Case& c = GetParam();
    const V1Record r = find_v1_record(c.lines);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.line, c.header_line);
    // Record lines are compared only when a record was found.
    if (c.status == V1Record::Found) {
        EXPECT_EQ(r.block.lines, c.record);
    }
}

// A header is "CV160" with a two-digit count or "160;" with a count. CV16002 takes the next two
// lines and leaves "three" out. A header as the last line gives HeaderLast, a count of 00 gives an
// empty record, and 03 with only two lines after it gives Truncated. "160;x" gives BadCount, a
// count of 71 gives TooLong and a control byte gives Binary. Text that only contains 160, as in
// "ab 160 km/h", is no header.
INSTANTIATE_TEST_SUITE_P(
    Table, V1Records,
    ::testing::Values(V1Case{{"a", "b"}, V1Record::NoHeader, 0, {}}, V1Case{{}, V1Record::NoHeader, 0, {}},
                      V1Case{{"x", "CV16002"}, V1Record::HeaderLast, 2, {}},
                      V1Case{{"CV16002", "one", "two", "three"}, V1Record::Found, 1, {"one", "two"}},
                      V1Case{{"x", "CV16000", "one"}, V1Record::Found, 2, {}},
                      V1Case{{"CV16003", "one", "two"}, V1Record::Truncated, 1, {}},
                      V1Case{{"160;x", "one"}, V1Record::BadCount, 1, {}},
                      V1Case{{"CV16071", "one"}, V1Record::TooLong, 1, {}},
                      V1Case{{"CV16001", "o\x01ne"}, V1Record::Binary, 1, {}},
                      V1Case{{"Bit 2 wie bei CV160", "CV16001", "one"}, V1Record::Found, 2, {"one"}},
                      V1Case{{"001;1", "ab 160 km/h", "160;1", "one"}, V1Record::Found, 3, {"one"}}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace velmor
