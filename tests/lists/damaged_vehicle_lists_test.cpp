// Damaged saved lists: the reader that opening and comparing share refuses them, naming file and
// line, and an open that is refused leaves the list on screen as it was.
#include "../readall/read_fixture.h"
#include "lists_fixture.h"

#include "frame/cv_list_format.h"
#include "frame/main_list_lines.h"
#include "lists/saved_lists.h"
#include "lists/vehicle_list_file.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

namespace velmor::test {
namespace {

// Whole file content, or an empty array if the file cannot be opened.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opens truncated and every byte is written.
bool write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The line (from 1) that holds byte offset of bytes.
int line_at(const QByteArray& bytes, qsizetype offset) {
    // Counts CR LF pairs before offset; an offset inside the third line sees two pairs and gives
    // 3.
    return static_cast<int>(bytes.left(offset).count("\r\n")) + 1;
}

QByteArray with_line(const QByteArray& bytes, int line, const QByteArray& text) {
    // Splitting on LF leaves each line's CR, so the new text gets a CR to keep CR LF endings; line
    // counts from 1.
    QList<QByteArray> lines = bytes.split('\n');
    lines[line - 1] = text + '\r';
    return lines.join('\n');
}

QByteArray without_line(const QByteArray& bytes, int line) {
    // Removes line (from 1) with its CR, so every later line moves up by one.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeAt(line - 1);
    return lines.join('\n');
}

// A change made to the good file, plus the line, from 1, that the refusal must name, computed from
// the damaged bytes.
struct Damage {
    const char* what;
    std::function<QByteArray(const QByteArray&)> damage;
    std::function<int(const QByteArray&)> line; // of the damaged bytes
};

// vm07_firmware3.vmr: header, CV1..CV182 on lines 2..183, "Ende CV" on 184, "Ende FS" on 197.
TEST(DamagedVehicleLists, EachDamageIsRefusedWithFileAndLine) {
    const QByteArray good = file_bytes(fixture_path("vm07_firmware3.vmr"));
    // 197 CR LF pairs: the fixed line numbers in the table rely on the layout described above.
    ASSERT_EQ(good.count("\r\n"), 197);
    const QByteArray speed_list = "CV-Nummer;CV-Wert;CV-Text\r\n97;8;Fahrstufe 1\r\n96;11;Fahrstufe 2\r\n";
    // at(n) builds a line function that ignores the bytes and always gives n.
    auto at = [](int line) { return [line](const QByteArray&) { return line; }; };
    // For a cut at an arbitrary offset the refusal names the last line left, counted after
    // decode_cp1252 and split_lines.
    auto last_line = [](const QByteArray& b) {
        return static_cast<int>(split_lines(decode_cp1252(b)).size());
    };
    // Each damage must be refused at its line: empty or header-only files, cuts, NUL bytes, a
    // speed list, values that are not whole numbers from 0 to 255, CV99 outside its half steps,
    // and deleted, short or renumbered rows.
    const Damage cases[] = {
        {"empty file", [](const QByteArray&) { return QByteArray(); }, at(1)},
        {"header only", [](const QByteArray& b) { return b.left(b.indexOf("\r\n") + 2); }, at(2)},
        {"cut at a third", [](const QByteArray& b) { return b.left(b.size() / 3); }, last_line},
        {"cut in the footer", [](const QByteArray& b) { return b.left(b.indexOf("Firmware_Version")); },
         at(195)},
        {"cut inside the last line", [](const QByteArray& b) { return b.left(b.size() - 3); }, at(197)},
        {"NUL bytes in a row",
         [](const QByteArray& b) { return with_line(b, 6, QByteArray("5;3\0\0;3;x", 9)); }, at(6)},
        {"NUL-damaged block",
         [](const QByteArray& b) {
             QByteArray d = b;
             // 700 NUL bytes from offset 2000 cover parts of several rows; the refusal names the
             // line that holds offset 2000.
             d.replace(2000, 700, QByteArray(700, '\0'));
             return d;
         },
         [](const QByteArray& b) { return line_at(b, 2000); }},
        {"a speed list", [speed_list](const QByteArray&) { return speed_list; }, at(2)},
        {"value abc", [](const QByteArray& b) { return with_line(b, 2, "1;abc;3;Erste Adresse"); }, at(2)},
        {"value with blank and hex", [](const QByteArray& b) { return with_line(b, 2, "1; 0x10;3;x;;;;"); },
         at(2)},
        {"value with exponent", [](const QByteArray& b) { return with_line(b, 2, "1;1e3;3;x;;;;"); }, at(2)},
        {"factory value no number", [](const QByteArray& b) { return with_line(b, 30, "29;0;zwei;x;;;"); },
         at(30)},
        {"value below 0", [](const QByteArray& b) { return with_line(b, 2, "1;-99999;3;x;;;;"); }, at(2)},
        {"value past 32 bits", [](const QByteArray& b) { return with_line(b, 2, "1;4294967296;3;x;;;;"); },
         at(2)},
        {"value 256", [](const QByteArray& b) { return with_line(b, 31, "30;256;0;x;;;"); }, at(31)},
        {"value with a fraction", [](const QByteArray& b) { return with_line(b, 101, "100;37.5;0;x;;;"); },
         at(101)},
        {"CV99 past its top half step",
         [](const QByteArray& b) { return with_line(b, 100, "99;76,5;0;x;;;"); }, at(100)},
        {"CV99 below its lowest half step",
         [](const QByteArray& b) { return with_line(b, 100, "99;-52;0;x;;;"); }, at(100)},
        {"CV99 a quarter step", [](const QByteArray& b) { return with_line(b, 100, "99;12,25;0;x;;;"); },
         at(100)},
        {"factory value 256", [](const QByteArray& b) { return with_line(b, 30, "29;0;256;x;;;"); }, at(30)},
        {"a row deleted", [](const QByteArray& b) { return without_line(b, 98); }, at(98)},
        {"a row without its fields", [](const QByteArray& b) { return with_line(b, 58, "57"); }, at(58)},
        {"a row with another CV", [](const QByteArray& b) { return with_line(b, 58, "58;1;0;x;;;"); },
         at(58)},
        {"decoder type with exponent", [](const QByteArray& b) { return with_line(b, 190, " 7e0 "); },
         at(190)},
        {"header firmware with a point", [](const QByteArray& b) { return with_line(b, 1, "CV;Wert*3.5"); },
         at(1)},
    };
    QTemporaryDir dir;
    Session s;
    ScriptedPrompts prompts;
    s.services.prompts = &prompts;
    const QString path = dir.filePath("bus.vmr");
    ASSERT_TRUE(write_bytes(path, good));
    // The good file must open first; if it does not, its prompts are joined into the failure text.
    ASSERT_TRUE(read_saved_list(s, path)) << prompts.messages().join(" | ").toStdString();
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = c.damage(good);
        ASSERT_TRUE(write_bytes(path, bytes));
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        // Each damaged file is refused with exactly one prompt naming the path and the line from
        // c.line.
        EXPECT_FALSE(read_saved_list(s, path));
        EXPECT_EQ(prompts.messages(), QStringList{damaged_file_text(s.texts.var_texts, path, c.line(bytes))});
    }
}

// What the writer writes keeps opening: rows the template did not have (no CV number, no
// factory value), blanked values, CV99's half steps, a short list of rows only, and a short
// list with its footer.
TEST(DamagedVehicleLists, ListsAsTheWriterWritesThemStillOpen) {
    const QStringList good = read_text_lines(fixture_path("vm07_firmware3.vmr")).lines;
    // A file whose closing "Ende FS" lost its line end (an editor's save) is whole.
    EXPECT_TRUE(parse_vehicle_list(good, false).ok());
    QStringList extra_rows = good;
    extra_rows.insert(183, QStringLiteral(";0;;"));
    extra_rows.insert(184, QStringLiteral(";;;"));
    QStringList values = good;
    // CV2 gets an empty value, CV99 -12,5 and CV100 255.
    values[2] = QStringLiteral("2;;45;Fahrstufe 1 (Kopie von CV97);;;;;;;;;3 - 168;--");
    values[99] = QStringLiteral("99;-12,5;0;CV99;;;;;;;;;0 - 255;--");
    values[100] = QStringLiteral("100;255;0;CV100;;;;;;;;;0 - 255;--");
    QStringList rows_only = good.mid(0, 120);
    // Header and CV1 to CV10 followed by everything from "Ende CV" on, which counts 10 rows.
    QStringList short_with_footer = good.mid(0, 11) + good.mid(183);
    const struct {
        const char* what;
        QStringList lines;
        int rows;
    } cases[] = {
        {"rows past the template", extra_rows, 184},
        {"empty and half-step values", values, 182},
        {"rows only", rows_only, 120},
        {"short list with its footer", short_with_footer, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VehicleListRead r = parse_vehicle_list(c.lines);
        ASSERT_TRUE(r.ok()) << static_cast<int>(r.fault) << " line " << r.line;
        EXPECT_EQ(r.list.row_count, c.rows);
    }
    // Every byte as any CV's value and factory value; CV99 also in half steps in either locale (a
    // module's CV99 holds a byte).
    for (int x = 0; x <= 255; ++x) {
        QStringList lines = good;
        // Index 30 is CV30's row; x serves as both value and factory value.
        lines[30] = QStringLiteral("30;%1;%1;CV30;;;;;;;;;0 - 255;--").arg(x);
        // CV99 takes x as cv99_text writes it in a German and an English locale, and as a plain
        // number.
        for (const QString& cv99 : {cv99_text(x, QLocale(QLocale::German)),
                                    cv99_text(x, QLocale(QLocale::English)), QString::number(x)}) {
            lines[99] = QStringLiteral("99;%1;0;CV99;;;;;;;;;0 - 255;--").arg(cv99);
            const VehicleListRead r = parse_vehicle_list(lines);
            EXPECT_TRUE(r.ok()) << x << ": " << lines[99].toStdString() << " fault "
                                << static_cast<int>(r.fault) << " line " << r.line;
        }
    }
}

class DamagedListOpen : public ReadWindowFixture {
  protected:
    DamagedListOpen() {
        qputenv("VELMOR_HOME", home.path().toUtf8());
        lists = install_lists(*form);
    }
    ~DamagedListOpen() override { qunsetenv("VELMOR_HOME"); }
    QTemporaryDir home;
    SavedLists* lists = nullptr;
};

// A refused open keeps the list on screen, its file and its title.
TEST_F(DamagedListOpen, TheListOnScreenStaysAsItWas) {
    // A device answering "27" is read with Start, then saved as bus.vmr, which becomes the open
    // file.
    connect_device(QStringLiteral("27"));
    form->Start->click();
    ASSERT_TRUE(prompts.shown().empty()) << prompts.messages().join(" | ").toStdString();
    const QString path = vehicle_list_folder() + QStringLiteral("/bus.vmr");
    prompts.expect_text(path);
    lists->mnu_save_as_Click();
    const QString damaged = vehicle_list_folder() + QStringLiteral("/damaged.vmr");
    QStringList lines = read_text_lines(path).lines;
    // lines[1] is CV1's row; searching for ';' from index 2 passes the first separator, so only
    // the value field becomes "abc".
    lines[1] = QStringLiteral("1;abc") + lines[1].mid(lines[1].indexOf(u';', 2));
    ASSERT_TRUE(write_text_lines(damaged, lines).ok);
    // Table, list and title taken before the refused open, to compare against afterwards.
    const CvTable before = s.cv_table;
    const QStringList shown = s.main_list.stringList();
    const QString title = form->windowTitle();

    prompts.clear();
    prompts.expect_text(damaged);
    prompts.expect_answer(Answer::Ok);
    lists->mnu_open_Click();
    EXPECT_EQ(prompts.messages(), QStringList{damaged_file_text(s.texts.var_texts, damaged, 2)});
    // The open file stays bus.vmr, not the damaged one.
    EXPECT_EQ(s.files.list_file_path, path);
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(s.main_list.stringList(), shown);
    // Column 2 of every CV from 1 to 256 must be unchanged by the refused open.
    for (int cv = 1; cv <= 256; ++cv)
        ASSERT_EQ(s.cv_table.cell(cv, 2), before.cell(cv, 2)) << cv;
}

} // namespace
} // namespace velmor::test
