// The maintenance log: decoding it from the image, the read and write dialogs, and entries
// written to the simulated decoder and read back.
#include "tools_fixture.h"

#include "frame/secret_settings.h"
#include "link/frames.h"
#include "sim/simulated_unit.h"
#include "support/image_fixture.h"
#include "tools/maintenance_log.h"
#include "tools/wartung_read.h"
#include "tools/wartung_write.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace velmor;
using namespace velmor::test;

namespace {

DecoderImage empty_log(int type = 7) {
    DecoderImage image = numbered_image(1024, type);
    for (int p = kMaintenanceHeader; p <= kMaintenanceLogEnd; ++p)
        set_byte(image, p, 255);
    set_byte(image, 77, 0);
    return image;
}

void add_entry(DecoderImage& image, int k, const QByteArray& text) {
    set_text(image, kFirstMaintenanceEntry + 8 * k, text);
}

class MaintenanceTest : public ToolsTest {
  protected:
    MaintenanceTest() {
        // Entry texts begin with their code: "00".."02", then "10" on.
        const auto& numbers = maintenance_entry_texts();
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const QString code = i < 3 ? QStringLiteral("0%1").arg(i) : QString::number(7 + int(i));
            s.texts.var_texts.set_entry(numbers[i], QStringLiteral("%1 %2 entry").arg(numbers[i]).arg(code));
        }
    }
    static QStringList items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void choose(WartungWrite& form, int row) {
        form.List1->setCurrentRow(row);
        form.List1_DblClick();
    }
};

} // namespace

TEST(MaintenanceLog, DecodesHeaderAndEntriesUpToTheFirstEmptySlot) {
    DecoderImage image = empty_log();
    EXPECT_TRUE(read_maintenance_log(image).lines.isEmpty());
    EXPECT_TRUE(read_maintenance_log(image).no_entries);

    set_text(image, kMaintenanceHeader, "ABCDEF01");
    add_entry(image, 0, "03112415");
    add_entry(image, 1, "24122599");
    const MaintenanceLog log = read_maintenance_log(image);
    EXPECT_EQ(log.lines, (QStringList{"ABCDEF       >> 01", "03.11.2024 >> 15", "24.12.2025 >> 99"}));
    EXPECT_FALSE(log.no_entries);

    // Seventeen entries fill the log; the bytes after it are never read.
    for (int k = 0; k < kMaintenanceEntries; ++k)
        add_entry(image, k, QByteArray::number(100000 + k).right(6) + "42");
    set_text(image, kMaintenanceLogEnd + 1, "99999999");
    const MaintenanceLog full = read_maintenance_log(image);
    ASSERT_EQ(full.lines.size(), 18);
    EXPECT_EQ(full.lines.last(), "10.00.2016 >> 42");

    // Only images of types 7 and 8 carry the log.
    for (const DecoderImage& other : {empty_log(0), numbered_image(512, 7), DecoderImage{}})
        EXPECT_TRUE(read_maintenance_log(other).lines.isEmpty());
}

TEST_F(MaintenanceTest, ReadListsTheKeptImageAndAsksToReadWhenThereIsNone) {
    int reads = 0;
    s.procedures.read_answering = [&] { ++reads; }; // the user asks for the decoder connected
    s.link.serial_reply = QByteArray(1025, '1');    // what a later exchange left: never decoded
    WartungRead form(s);
    EXPECT_EQ(form.windowTitle(), "c819");
    EXPECT_EQ(form.Command2->text(), "c821");
    prompts.expect_answer(Answer::No);
    form.Command2->click();
    EXPECT_EQ(form.List1->count(), 0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(prompts.shown()[0].message.text, "m20\r\nm21\r\nm22\r\nm23");
    EXPECT_EQ(prompts.shown()[0].message.title, "m283");
    prompts.expect_answer(Answer::Yes);
    form.Command2->click();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(form.List1->count(), 0);

    s.image = empty_log(8);
    add_entry(s.image, 0, "03112415");
    form.Command2->click();
    EXPECT_EQ(items(form.List1), QStringList{"03.11.2024 >> 15"});
}

TEST_F(MaintenanceTest, AnEmptyLogIsToldAndTheDialogCloses) {
    s.image = empty_log();
    WartungRead form(s);
    form.show();
    prompts.expect_answer(Answer::Ok);
    form.Command2->click();
    EXPECT_EQ(prompts.messages(), QStringList{"m188"});
    EXPECT_FALSE(form.isVisible());

    // With image byte 77 set the empty log is listed (as nothing) and the dialog stays.
    set_byte(s.image, 77, 1);
    WartungRead again(s);
    again.show();
    again.Command2->click();
    EXPECT_TRUE(again.isVisible());
}

TEST_F(MaintenanceTest, PrintsHeadingColumnHeadingAndRows) {
    s.image = empty_log();
    add_entry(s.image, 0, "03112415");
    WartungRead form(s);
    form.Command2->click();
    EXPECT_EQ(maintenance_print_lines(s, "Bus 7", items(form.List1)),
              (QStringList{"Bus 7", "", "", "", "m443", "", "03.11.2024 >> 15"}));

    // No heading: nothing is printed.
    prompts.expect_text(QString());
    form.Command3->click();
    prompts.expect_text(std::nullopt);
    form.Command3->click();
    ASSERT_EQ(prompts.shown().size(), 2u);

    QTemporaryDir out;
    qputenv("VELMOR_PRINT_PDF", QFile::encodeName(out.filePath("log.pdf")));
    prompts.expect_text("Bus 7");
    form.Command3->click();
    EXPECT_GT(QFileInfo(out.filePath("log.pdf")).size(), 0);
    EXPECT_EQ(prompts.messages(), QStringList());

    // A printer that cannot be used is told.
    qputenv("VELMOR_PRINT_PDF", QFile::encodeName(out.filePath("missing/folder/log.pdf")));
    prompts.expect_text("Bus 7");
    prompts.expect_answer(Answer::Ok);
    form.Command3->click();
    EXPECT_EQ(prompts.messages(), QStringList{"m229"});
    qunsetenv("VELMOR_PRINT_PDF");
}

TEST_F(MaintenanceTest, WriteDialogOffersTheEntriesAndGuardsTheProtectedCodes) {
    WartungWrite form(s, QDate(2024, 11, 3));
    EXPECT_EQ(form.windowTitle(), "c825");
    EXPECT_EQ(form.List1->count(), 45);
    EXPECT_EQ(form.List1->currentRow(), 0);
    EXPECT_FALSE(form.Text1->isEnabled());
    EXPECT_TRUE(form.Label1->text().isEmpty());
    // The day as the date layout expects it, whatever the locale writes.
    EXPECT_EQ(form.Text1->text(), "03.11.2024");

    // Writing before a double-click.
    prompts.expect_answer(Answer::Ok);
    form.Command1->click();
    EXPECT_EQ(prompts.shown()[0].message.text, "m230");
    EXPECT_EQ(prompts.shown()[0].message.icon, Icon::Exclamation);

    choose(form, 5);
    EXPECT_EQ(form.maintenance_code, "12");
    EXPECT_FALSE(form.maintenance_layout);
    EXPECT_EQ(prompts.shown().size(), 1u); // no password for a dated entry

    // Four wrong answers (a case variant, Cancel) end the asking; the code stays, dated.
    for (const std::optional<QString>& answer :
         {std::optional<QString>("k42p$tuvr"), std::optional<QString>(), std::optional<QString>("x"),
          std::optional<QString>("K42p$tuvr ")})
        prompts.expect_text(answer);
    choose(form, 1);
    EXPECT_TRUE(prompts.all_answered());
    EXPECT_EQ(prompts.shown().back().prompt, "m720");
    EXPECT_EQ(form.maintenance_code, "01");
    EXPECT_FALSE(form.maintenance_layout);
    EXPECT_FALSE(form.Text1->isEnabled());

    prompts.expect_text("wrong");
    prompts.expect_text("K42p$tuvr");
    choose(form, 2);
    EXPECT_EQ(form.maintenance_code, "02");
    EXPECT_TRUE(form.maintenance_layout);
    EXPECT_TRUE(form.Text1->isEnabled());
    EXPECT_TRUE(form.Text1->text().isEmpty());
    EXPECT_EQ(form.Text1->maxLength(), 6);
    EXPECT_FALSE(form.Label3->isHidden());
    // The password is kept only as a salted hash of this installation.
    const QString stored = store.get_setting(kAppTitle, "Parameter", secret_key(Secret::MaintenancePassword));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("K42p"));
}

namespace {

class MaintenanceSimTest : public MaintenanceTest {
  protected:
    MaintenanceSimTest() {
        unit = std::make_unique<sim::SimulatedUnit>(*sim::Device::make("27"));
        unit->map_to_com(kCom);
        // The read of the whole decoder as far as the log needs it: the image, kept with its type.
        s.procedures.read_all_cvs = [this] {
            const ExchangeResult r = link->exchange(read_all_spec());
            ASSERT_TRUE(r.ok());
            s.image.bytes = r.reply.left(image_data_length(*r.decoder_type));
            s.image.decoder_type = *r.decoder_type;
            ++reads;
        };
    }
    QStringList log_lines() {
        WartungRead reader(s);
        reader.Command2->click();
        return items(reader.List1);
    }
    std::unique_ptr<sim::SimulatedUnit> unit;
    int reads = 0;
};

} // namespace

TEST_F(MaintenanceSimTest, EntriesWrittenToTheDecoderAreReadBack) {
    {
        WartungWrite form(s, QDate(2024, 11, 3));
        choose(form, 8);                   // code "15"
        prompts.expect_answer(Answer::Ok); // the link's confirmation
        form.Command1->click();
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(unit->device().maintenance_frames.back().left(8), "03112415");
    EXPECT_EQ(log_lines(), QStringList{"03.11.2024 >> 15"});

    {
        WartungWrite form(s, QDate(2025, 1, 9));
        prompts.expect_text("K42p$tuvr");
        choose(form, 1);
        form.Text1->setText("BUS007");
        prompts.expect_answer(Answer::Ok);
        form.Command1->click();
    }
    EXPECT_EQ(log_lines(), (QStringList{"BUS007       >> 01", "03.11.2024 >> 15"}));

    // A protected code without the password goes out dated and is refused by the link.
    {
        WartungWrite form(s, QDate(2025, 1, 9));
        for (int i = 0; i < 4; ++i)
            prompts.expect_text(std::nullopt);
        choose(form, 0);
        prompts.expect_answer(Answer::Ok);
        form.Command1->click();
        EXPECT_EQ(prompts.messages().last(), "m573");
    }
    EXPECT_EQ(unit->device().maintenance_frames.size(), 2u);
    EXPECT_EQ(reads, 3);
}
