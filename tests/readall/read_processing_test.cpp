// From an accepted image to the listing and the files loaded, without the window.
#include "read_fixture.h"

#include "readall/explanation_loading.h"
#include "readall/read_processing.h"
#include "readall/standard_loading.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

using namespace velmor;
using namespace velmor::test;

namespace {

struct ImageBytes {
    // The defaults leave byte 72 at 3 and byte 192 at 1, with everything else 0. The designated
    // initializers in the tests change single fields, so {.b73 = 3} keeps the other defaults.
    int b62 = 0, b72 = 3, b73 = 0, b80 = 0, b192 = 1;
    int lane = 0;           // image byte 815 (types 7 and 8)
    bool gen180 = false;    // bytes 1 and 2 add up to 184
    int module_version = 0; // byte 480 (ZR module)
};

DecoderImage image_of(int type, const ImageBytes& b) {
    DecoderImage img;
    img.decoder_type = type;
    // Types 7 and 8 get 1024 bytes and every other type 512, all zero apart from the bytes set
    // below. set() takes one-based positions, so set(62, v) writes bytes[61].
    img.bytes = QByteArray(type == 7 || type == 8 ? 1024 : 512, '\0');
    auto set = [&img](int p, int v) { img.bytes[p - 1] = static_cast<char>(v); };
    set(1, b.gen180 ? 92 : 80);
    set(2, 92);
    set(62, b.b62);
    set(72, b.b72);
    set(73, b.b73);
    set(80, b.b80);
    set(192, b.b192);
    set(480, b.module_version);
    // Only a 1024-byte image has a byte 815.
    if (img.bytes.size() > 815) set(815, b.lane);
    return img;
}

QString file_name(const QString& path) {
    // An empty path maps to an empty name, so a file that is absent compares equal to "".
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

class ProcessImage : public ReadFixture {
  protected:
    // Only language, reply and type are set before each run. Everything else stays in s from
    // earlier calls, which several tests use to check what a second read keeps or clears.
    ImageOutcome process(const QString& reply, int type, const ImageBytes& b, int language = 1) {
        s.settings.language = language;
        s.link.type_reply = reply;
        s.link.decoder_type = type;
        return process_image(s, image_of(type, b), 139);
    }
    QStringList missing_kinds(const ImageOutcome& out) const {
        // m.kind indexes this array, so the order must follow the values of MissingFile's kinds.
        // An empty path gives an entry such as 'explanation:' with nothing after the colon.
        static const char* names[] = {"explanation", "companion", "secondary", "replacement", "standard"};
        QStringList l;
        for (const MissingFile& m : out.files.missing)
            l << QLatin1String(names[m.kind]) + u':' + file_name(m.path);
        return l;
    }
};

} // namespace

// (type reply, image bytes 62/72/73/80/192, lane, generation, language) to listing and files.
TEST_F(ProcessImage, DispatchAndFileChoiceTable) {
    // One processing run per row. explanation and standard name the files expected afterwards (""
    // for none), and missing lists the kinds reported in order, such as {"explanation:",
    // "standard:"} for reply "04".
    const struct {
        const char* reply;
        int type;
        ImageBytes bytes;
        int language;
        const char* listing;
        const char* explanation; // help_file_name afterwards; "" = none
        const char* standard;    // standard_file_path afterwards; "" = none
        QStringList missing;
    } cases[] = {
        {"14", 0, {.b192 = 0}, 1, "list_type0to6_cvs", "CV_exp.txt", "CV_Standart172.txt", {}},
        {"14",
         0,
         {.b192 = 0, .gen180 = true},
         3,
         "list_type0to6_cvs",
         "CV_exp.txt",
         "CV_Standart180.txt",
         {}},
        {"15", 1, {.b73 = 3}, 1, "list_type0to6_cvs", "CV_exp_v1_5.txt", "CV_Standart172_v1_5.txt", {}},
        {"16", 2, {.b192 = 2}, 2, "list_type0to6_cvs", "CV_exp_v1_6.txt", "CV_Standart172_v1_6.txt", {}},
        {"25", 5, {.b72 = 4}, 1, "list_type0to6_cvs", "CV_exp_Mai10_5.txt", "CV_Standart_Mai10_5.txt", {}},
        {"26",
         6,
         {.b72 = 3},
         1,
         "list_type0to6_cvs",
         "CV_exp_November12_6.txt",
         "CV_Standart_November12_6.txt",
         {}},
        // No explanation file for types 0 and 4 on the newer chip: told, the read goes on.
        {"24", 4, {}, 1, "list_type0to6_cvs", "", "CV_Standart_Mai10_4.txt", {"explanation:"}},
        {"04", 0, {}, 1, "list_type0to6_cvs", "", "", {"explanation:", "standard:"}},
        {"15", 1, {.b192 = 3}, 1, "list_type0to6_cvs", "CV_exp_v1_5.txt", "", {"standard:"}},
        {"A7", 57, {.b73 = 3}, 3, "list_type57_cvs", "CV_exp_an07_EN.txt", "CV_Standart_an07en.txt", {}},
        {"27", 7, {.b73 = 7}, 1, "list_type7_8_cvs", "CV_exp_vm07_F3.txt", "CV_Standart_vm07_F5.txt", {}},
        {"27",
         7,
         {.b73 = 3, .lane = 1},
         2,
         "list_type7_8_cvs",
         "CV_exp_vm07_F4_NL.txt",
         "CV_Standart_vm07_F3nl.txt",
         {}},
        {"28",
         8,
         {.b72 = 4, .b73 = 2, .b80 = 1},
         1,
         "list_type7_8_cvs",
         "CV_exp_vm08.txt",
         "CV_Standart_vm08_F4.txt",
         {}},
        {"28",
         8,
         {.b62 = 31, .b73 = 1},
         5,
         "list_type7_8_cvs",
         "CV_exp_vm08_FR.txt",
         "CV_Standart_vm08fr.txt",
         {}},
        // Firmware 9: no listing, no explanation file; the standard-value choice still has one.
        {"28", 8, {.b73 = 9}, 1, "none", "", "CV_Standart_vm08_F5.txt", {"explanation:"}},
    };
    // All rows run in one fixture, so each row also shows that the tables hold nothing left by the
    // row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " -> " + c.listing + " " + c.explanation);
        const ImageOutcome out = process(c.reply, c.type, c.bytes, c.language);
        EXPECT_EQ(listing_kind_name(out.listing), c.listing);
        EXPECT_FALSE(out.files.failure);
        EXPECT_EQ(file_name(s.files.help_file_name), c.explanation);
        EXPECT_EQ(file_name(s.files.standard_file_path), c.standard);
        EXPECT_EQ(missing_kinds(out), c.missing);
        // The tables hold this decoder's files, or nothing where it has none.
        EXPECT_EQ(explanation_source(s, 1), QString(c.explanation).chopped(*c.explanation ? 4 : 0));
        EXPECT_EQ(standard_source(s, 1), QString(c.standard).chopped(*c.standard ? 4 : 0));
        // The listing's last row is a single space in every row of the table, including the
        // firmware-9 row whose listing is "none".
        EXPECT_EQ(s.main_list.stringList().value(s.main_list.rowCount() - 1), " ");
    }
}

TEST_F(ProcessImage, BatteryDecodersAreListed) {
    for (const auto& [type, bytes] :
         {std::pair<int, ImageBytes>{8, {.b62 = 32, .b73 = 2}}, {8, {.b73 = 5}}, {7, {.b73 = 8}}}) {
        // Both battery readings of this image are 0: one notice each.
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        prompts.expect_answer(Answer::Ok);
        const ImageOutcome out = process("28", type, bytes);
        EXPECT_EQ(out.listing, ListingKind::Battery);
        EXPECT_FALSE(out.listing_failure);
        EXPECT_TRUE(prompts.all_answered());
        // The listing opens with message 574's text and a colon.
        EXPECT_EQ(s.main_list.stringList().value(0), "m574:");
        // The session keeps the image it processed, byte for byte.
        EXPECT_EQ(s.image.bytes, image_of(type, bytes).bytes);
    }
}

TEST_F(ProcessImage, ModuleAfterADecoderWithByte80) {
    // The decoder read first has byte 80 at 1. With byte 80 set, a standard load splits rows to
    // 184 (see RowCountAndValueColumn), so each module read must reset it to 0.
    process("27", 7, {.b72 = 4, .b73 = 6, .b80 = 1});
    for (int version : {1, 2, 3}) {
        const ImageOutcome out = process("80", 80, {.module_version = version});
        EXPECT_EQ(out.listing, ListingKind::Module);
        EXPECT_FALSE(out.listing_failure);
        EXPECT_EQ(s.decoder.module_version, version);
        EXPECT_EQ(s.decoder.image_byte_80, 0);
        EXPECT_NE(s.files.line_count, 184) << "the module's standard rows are not split as the decoder's";
        EXPECT_TRUE(s.main_list.stringList().value(0).startsWith("CV1  = "));
    }
    // Type 81 with the same module version gets a listing kind of its own.
    const ImageOutcome out = process("81", 81, {.module_version = 3});
    EXPECT_EQ(out.listing, ListingKind::Type81);
    EXPECT_FALSE(out.listing_failure);
}

TEST_F(ProcessImage, FilesOfAnEarlierDecoderAreNeverReused) {
    process("27", 7, {.b73 = 3});
    ASSERT_EQ(file_name(s.files.standard_file_path), "CV_Standart_vm07_F3.txt");
    ASSERT_EQ(standard_source(s, 5), "CV_Standart_vm07_F3");
    // A decoder with neither file: no path, name or explanation of the type 7 decoder stays.
    const ImageOutcome out = process("04", 0, {});
    EXPECT_EQ(missing_kinds(out), (QStringList{"explanation:", "standard:"}));
    EXPECT_TRUE(s.files.help_file_name.isEmpty());
    EXPECT_TRUE(s.files.standard_file_path.isEmpty());
    EXPECT_TRUE(s.read_all.v1_file_path.isEmpty());
    // These rows span the whole range, including 160 and above where companion lines land. Name
    // column 4, limit column 13 and the explanation text must all be empty.
    for (int cv : {1, 5, 160, 200, 256}) {
        EXPECT_TRUE(s.cv_table.cell(cv, 4).isEmpty()) << cv;
        EXPECT_TRUE(s.cv_table.cell(cv, 13).isEmpty()) << cv;
        EXPECT_TRUE(s.explanation_table.line(cv, 1).isEmpty()) << cv;
    }
    EXPECT_FALSE(s.cv_table.cell(1, 2).isEmpty()); // the decoder's own values stay
}

TEST_F(ProcessImage, DecoderWithoutListingChoosesFilesByItsOwnGeneration) {
    // A 180 decoder read first leaves its generation text; the next decoder has no listing.
    process("14", 0, {.b192 = 0, .gen180 = true});
    ASSERT_EQ(file_name(s.files.standard_file_path), "CV_Standart180.txt");
    // Byte 192 at 0 and gen180 off lead to the 172 file, which shows that the 180 generation of
    // the previous read was not used.
    const ImageOutcome out = process("28", 8, {.b73 = 9, .b192 = 0});
    ASSERT_EQ(out.listing, ListingKind::None);
    EXPECT_EQ(s.identity.speed_range_text, s.message_text(298));
    EXPECT_EQ(file_name(s.files.standard_file_path), "CV_Standart172.txt");
}

TEST_F(ProcessImage, DecoderWithoutListingTakesLaneControlFromItsOwnImage) {
    process("27", 7, {.b73 = 1, .lane = 1});
    ASSERT_EQ(s.decoder.lane_control_on, 1);
    // Lane control would choose the lane file; this decoder has it off.
    const ImageOutcome out = process("27", 7, {.b73 = 9});
    ASSERT_EQ(out.listing, ListingKind::None);
    // lane_control_on comes from byte 815 of this image, which is 0. With listing None, no
    // explanation file name is set.
    EXPECT_EQ(s.decoder.lane_control_on, 0);
    EXPECT_EQ(s.files.help_file_name, "");
}

// A listing that fails keeps nothing of the decoder read before for the file choice: chip and
// generation are this image's.
TEST_F(ProcessImage, FileChoiceAfterAFailedListingIsThisImagesOwn) {
    // The type 1 image with the 180 generation sets chip and generation state that the next read
    // must not carry over.
    process("15", 1, {.b73 = 3, .b192 = 1, .gen180 = true});
    DecoderImage img = image_of(7, {.b62 = 32, .b72 = 4, .b192 = 0});
    img.bytes[929 - 1] = char(0xC0); // a battery reading the listing cannot take
    s.link.type_reply = "27";
    s.link.decoder_type = 7;
    const ImageOutcome out = process_image(s, img, 139);
    ASSERT_TRUE(out.listing_failure);
    // The inputs are derived from the session as the failed read left it. Chip 0 and no 180
    // generation lead to the plain CV_exp.txt.
    const FileChoiceInputs in = file_choice_inputs(s);
    EXPECT_EQ(in.chip_code, 0);
    EXPECT_FALSE(in.generation_180);
    EXPECT_EQ(choose_explanation_file(in).file, "CV_exp.txt");
}

TEST_F(ProcessImage, ChipZeroExplanationIsNoStandardCompanion) {
    // CV_exp.txt is the explanation's companion; the standard-value load must not read it as CV lines.
    process("15", 1, {.b73 = 3, .b192 = 0});
    EXPECT_EQ(file_name(s.files.standard_file_path), "CV_Standart172.txt");
    EXPECT_EQ(standard_source(s, 160), "CV_Standart172");
    // Index 161 holds CV 160's line, one past the CV number. The line must come from the standard
    // file, not from the explanation companion.
    EXPECT_TRUE(s.files.line_buffer[161].startsWith("160;"));
}

// ---- explanation loading ----

class ExplanationLoading : public ProcessImage {
  protected:
    void write(const QString& name, const QStringList& lines) {
        // An ASSERT inside this helper returns only from the helper, so the calling test goes on
        // after a failed write.
        ASSERT_TRUE(write_text_lines(folder + u'/' + name, lines).ok);
    }
    // Type and firmware are set on the session first. Firmware decides which fixed texts and
    // companion blocks apply.
    LoadReport load(int type, int fw, const QString& file, const QString& companion = {}) {
        s.link.decoder_type = type;
        s.decoder.firmware_number = fw;
        ExplanationChoice c;
        c.kind = ExplanationChoice::File;
        c.file = file;
        c.companion = companion;
        return load_explanations(s, c);
    }
};

TEST_F(ExplanationLoading, EmptyLinesTakeRowsOfTheirOwn) {
    // Rows follow the file in order, and an empty line takes a row of its own, so '003;1' lands in
    // row 3 after the empty row 2.
    write("gaps.txt", {"001;1", "a", "", "003;1", "b", "", "005;1", "c"});
    // Row 250 lies beyond the 200 rows this file can fill, and must come through the load
    // unchanged.
    s.explanation_table.set(250, 1, "kept above 200");
    const LoadReport r = load(0, 0, "gaps.txt");
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(s.explanation_table.line(1, 1), "a");
    EXPECT_EQ(s.explanation_table.line(2, 0), "");
    EXPECT_EQ(s.explanation_table.line(3, 1), "b");
    EXPECT_EQ(s.explanation_table.line(5, 1), "c");
    EXPECT_EQ(s.explanation_table.line(250, 1), "kept above 200");
}

TEST_F(ExplanationLoading, FirmwareSevenSecondaryRows) {
    // Type 8, firmware 7, German: the Tacho file's blocks go to rows 25, 56, 183, 184; 182 keeps the main
    // file's.
    const LoadReport r = load(8, 7, "CV_exp_vm08_F3.txt");
    EXPECT_FALSE(r.failure);
    EXPECT_TRUE(r.missing.empty());
    EXPECT_EQ(s.explanation_table.line(25, 1), "CV_exp_vm08Tacho CV1");
    EXPECT_EQ(s.explanation_table.line(56, 0), "056;10"); // firmware 5 and above: the fixed CV56 text wins
    EXPECT_EQ(s.explanation_table.line(182, 1), "CV_exp_vm08_F3 CV182");
    EXPECT_EQ(s.explanation_table.line(183, 1), "CV_exp_vm08Tacho CV3");
    EXPECT_EQ(s.explanation_table.line(184, 1), "CV_exp_vm08Tacho CV4");
}

TEST_F(ExplanationLoading, SecondaryFileIsTakenFromTheProgramFolder) {
    // The working directory holds no data files; the secondary file is found all the same.
    const QString cwd = QDir::currentPath();
    // The working directory becomes the empty scratch folder and is restored right after the load,
    // so later tests run where they started.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    s.settings.language = 2;
    const LoadReport r = load(7, 6, "CV_exp_vm07_F4_NL.txt");
    QDir::setCurrent(cwd);
    EXPECT_TRUE(r.missing.empty());
    // Language 2 with type 7 at firmware 6 picks the QNnl secondary. Its first block maps through
    // cv_of to 182+1 = 183.
    EXPECT_EQ(s.explanation_table.line(183, 1), "CV_exp_vm07QNnl CV1");
}

TEST_F(ExplanationLoading, FixedTextsOfCv22AndCv56) {
    // Messages 398 to 411 get 'T<n>' texts, so the fixed CV22 and CV56 blocks can be told apart
    // from the file's.
    for (int n = 398; n <= 411; ++n)
        s.texts.var_texts.set_entry(n, QStringLiteral("%1T%2").arg(n, 4, 10, QLatin1Char('0')).arg(n));
    s.cv_table.set(22, 2, "37"); // bit 5 set: the file's block stays
    load(5, 3, "CV_exp.txt");
    EXPECT_EQ(s.explanation_table.line(22, 0), "022;2");
    // 5 has bit 5 clear, so the four-line fixed CV22 block is used: header '022;4', first line
    // T398, fourth line T401.
    s.cv_table.set(22, 2, "5");
    load(5, 3, "CV_exp.txt");
    EXPECT_EQ(s.explanation_table.line(22, 0), "022;4");
    EXPECT_EQ(s.explanation_table.line(22, 1), "T398");
    EXPECT_EQ(s.explanation_table.line(22, 4), "T401");
    EXPECT_EQ(s.explanation_table.line(56, 1), "CV_exp CV56");
    // At firmware 5 the fixed block belongs to CV56 instead: header '056;10', with T411 as its
    // tenth line.
    load(5, 5, "CV_exp.txt");
    EXPECT_EQ(s.explanation_table.line(22, 1), "CV_exp CV22"); // firmware 5: CV22 untouched
    EXPECT_EQ(s.explanation_table.line(56, 0), "056;10");
    EXPECT_EQ(s.explanation_table.line(56, 10), "T411");
}

TEST_F(ExplanationLoading, CompanionBlockOfCv160) {
    write("comp.txt", {"001;2", "see 1, not 160", "x", "160;1", "real"});
    load(7, 1, "CV_exp_vm07.txt", "comp.txt");
    // A text line that mentions 160 is no header: the line that begins with it is.
    EXPECT_EQ(s.explanation_table.line(160, 0), "160;1");
    EXPECT_EQ(s.explanation_table.line(160, 1), "real");
    // The companion's two-line CV160 block replaces both text lines of row 160.
    write("comp.txt", {"001;1", "a", "160;2", "from the companion", "second"});
    load(7, 1, "CV_exp_vm07.txt", "comp.txt");
    EXPECT_EQ(s.explanation_table.line(160, 1), "from the companion");
    EXPECT_EQ(s.explanation_table.line(160, 2), "second");
    load(7, 0, "CV_exp_vm07.txt", "comp.txt"); // firmware 0: no companion block
    EXPECT_EQ(s.explanation_table.line(160, 1), "CV_exp_vm07 CV160");
}

TEST_F(ExplanationLoading, MissingCompanionIsReportedAndTheRestLoads) {
    s.cv_table.set(22, 2, "0");
    // A missing companion gives one Companion entry and no failure, and row 160 keeps the main
    // file's block.
    const LoadReport r = load(7, 2, "CV_exp_vm07.txt", "CV_exp_gone_V1.txt");
    ASSERT_EQ(r.missing.size(), 1u);
    EXPECT_EQ(r.missing[0].kind, MissingFile::Companion);
    EXPECT_EQ(file_name(r.missing[0].path), "CV_exp_gone_V1.txt");
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(s.explanation_table.line(160, 1), "CV_exp_vm07 CV160");
}

TEST_F(ExplanationLoading, MissingMainFileLeavesNoOlderTexts) {
    s.cv_table.set(22, 2, "32");
    load(7, 2, "CV_exp_vm07.txt", "CV_exp_vm07_V1.txt");
    // Row 230 lies outside what the file fills, yet a missing main file clears it along with rows
    // 1 and 160.
    s.explanation_table.set(230, 1, "older text");
    const LoadReport r = load(7, 2, "CV_exp_gone.txt", "CV_exp_vm07_V1.txt");
    ASSERT_EQ(r.missing.size(), 1u);
    EXPECT_EQ(file_name(r.missing[0].path), "CV_exp_gone.txt");
    EXPECT_TRUE(s.files.help_file_name.isEmpty());
    EXPECT_TRUE(s.read_all.v1_file_path.isEmpty());
    for (int row : {1, 160, 230})
        EXPECT_TRUE(s.explanation_table.line(row, 1).isEmpty()) << row;
}

TEST_F(ExplanationLoading, FaultInAFileLeavesTheTableAsItWas) {
    // A good load comes first, so the row-1 checks below can show that the failed loads kept the
    // previous texts.
    load(0, 0, "CV_exp.txt");
    // '003;x' has a line count that is not a number, so the fault is reported at block 3.
    write("bad.txt", {"001;1", "a", "002;1", "b", "003;x", "c"});
    const LoadReport r = load(0, 0, "bad.txt");
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->row, 3);
    EXPECT_EQ(file_name(r.failure->path), "bad.txt");
    EXPECT_EQ(s.explanation_table.line(1, 1), "CV_exp CV1");
    // '002;3' promises three text lines but only one follows, so reading runs past the end at
    // block 2.
    write("short.txt", {"001;1", "a", "002;3", "b"});
    const LoadReport t = load(0, 0, "short.txt");
    ASSERT_TRUE(t.failure);
    EXPECT_EQ(t.failure->row, 2);
    EXPECT_EQ(t.failure->error_text, "Input past end of file");
}

TEST_F(ExplanationLoading, DamagedFilesFailAtTheirRow) {
    // A block's header must match its row. A left-out block or an extra empty line makes them
    // disagree, reported as 'm651' at that row: '003;1' arriving as block 2, or '002;1' arriving
    // as row 3.
    const struct {
        const char* name;
        QStringList lines;
        const char* error;
        int row;
    } cases[] = {
        {"empty", {}, "Input past end of file", 1},
        {"only empty lines", {"", ""}, "Input past end of file", 1},
        {"binary", {"001;1", "a", "002;2", "b", QString::fromLatin1("\x01\x02\x03")}, "m651", 2},
        {"a block left out", {"001;1", "a", "003;1", "c"}, "m651", 2},
        {"an empty line shifts the rows", {"001;1", "a", "", "002;1", "b"}, "m651", 3},
    };
    load(0, 0, "CV_exp.txt");
    for (const auto& c : cases) {
        write("damaged.txt", c.lines);
        const LoadReport r = load(0, 0, "damaged.txt");
        ASSERT_TRUE(r.failure) << c.name;
        EXPECT_EQ(r.failure->error_text, c.error) << c.name;
        EXPECT_EQ(r.failure->row, c.row) << c.name;
        EXPECT_EQ(s.explanation_table.line(1, 1), "CV_exp CV1") << c.name;
    }
}

TEST_F(ExplanationLoading, HardwareCode43OnlyForTheModuleRead) {
    s.cv_table.set(22, 2, "0");
    s.decoder.module_hw_code = 43;
    s.settings.language = 3;
    // With code 43 and type 80, the _neu file's two blocks take rows 28 and 30 (cv_of gives 28,
    // then 28+2), while row 29 stays the main file's.
    load(80, 3, "CV_exp_Receiver_240216_en.txt");
    EXPECT_EQ(s.explanation_table.line(28, 1), "CV_exp_Receiver_240216_en_neu CV1");
    EXPECT_EQ(s.explanation_table.line(29, 1), "CV_exp_Receiver_240216_en CV29");
    EXPECT_EQ(s.explanation_table.line(30, 1), "CV_exp_Receiver_240216_en_neu CV2");
    // A decoder read after the module keeps its own rows 28 and 30.
    load(7, 3, "CV_exp_vm07_F3_EN.txt");
    EXPECT_EQ(s.explanation_table.line(28, 1), "CV_exp_vm07_F3_EN CV28");
    EXPECT_EQ(s.explanation_table.line(30, 1), "CV_exp_vm07_F3_EN CV30");
}

// ---- standard-value loading ----

class StandardLoading : public ProcessImage {
  protected:
    // Firmware, sublevel and byte 80 all decide how standard lines are split and which fixed
    // limits apply.
    LoadReport load(int type, int fw, int sub, int byte80, const QString& file,
                    const QString& companion = {}) {
        s.link.decoder_type = type;
        s.decoder.firmware_number = fw;
        s.decoder.firmware_sublevel = sub;
        s.decoder.image_byte_80 = byte80;
        return load_standard_values_for_read(s, StandardChoice{file, companion});
    }
};

TEST_F(StandardLoading, RowCountAndValueColumn) {
    s.cv_table.set(7, 2, "99");
    load(5, 0, 3, 0, "CV_Standart_Mai10_5.txt");
    EXPECT_EQ(s.files.line_count, 256);
    EXPECT_EQ(s.cv_table.cell(7, 2), "99"); // the value read from the decoder stays
    EXPECT_EQ(s.cv_table.cell(7, 4), "CV_Standart_Mai10_5 7");
    EXPECT_EQ(s.cv_table.cell(8, 2), "0"); // an empty value becomes 0
    // Byte 80 at 1 cuts line_count from 256 to 184.
    load(5, 0, 3, 1, "CV_Standart_Mai10_5.txt");
    EXPECT_EQ(s.files.line_count, 184);
}

TEST_F(StandardLoading, FixedLimitTails) {
    s.explanation_table.set(22, 5, "five");
    s.explanation_table.set(22, 6, "six");
    // Firmware 2 replaces CV22's tail with a fixed list of values and clears columns 5 and 6 of
    // explanation row 22.
    load(5, 2, 3, 0, "CV_Standart_Mai10_5.txt");
    EXPECT_TRUE(s.files.line_buffer[23].endsWith(";4 / 8 / 16;--"));
    EXPECT_TRUE(s.explanation_table.line(22, 5).isEmpty());
    EXPECT_TRUE(s.explanation_table.line(22, 6).isEmpty());
    // With byte 80 set, CV22 gets a fixed range instead, and CV56 keeps the file's own limit.
    load(5, 2, 3, 1, "CV_Standart_Mai10_5.txt");
    EXPECT_TRUE(s.files.line_buffer[23].endsWith(";;4 - 127;--"));
    EXPECT_TRUE(s.files.line_buffer[57].endsWith("0 - 255;--"));
    // At firmware 5, CV56's limit becomes '0 - 7' and is copied to column 13. The companion named
    // here is the main file itself.
    load(7, 5, 3, 0, "CV_Standart_vm07_F5.txt", "CV_Standart_vm07_F5.txt");
    EXPECT_TRUE(s.files.line_buffer[57].endsWith(";;0 - 7;--"));
    EXPECT_EQ(s.files.line_buffer[161], "160;v;6;CV_Standart_vm07_F5 160;;;;;;;;;0 - 255;--"); // no companion
    EXPECT_EQ(s.cv_table.cell(56, 13), "0 - 7");
    // A tail position past the string's length yields only the new tail.
    EXPECT_EQ(replace_tail("abc", 10, "x"), "x");
}

TEST_F(StandardLoading, CompanionForOlderFirmware) {
    // At firmware 3 and sublevel 3, CV160 comes from the companion's first line, which cv_of maps
    // to 159+1.
    load(7, 3, 3, 0, "CV_Standart_vm07_F3.txt", "CV_Standart_vm07_V1.txt");
    EXPECT_EQ(s.cv_table.cell(160, 4), "CV_Standart_vm07_V1 1");
    load(7, 3, 4, 0, "CV_Standart_vm07_F3.txt", "CV_Standart_vm07_V1.txt"); // firmware 3 at sublevel 4: none
    EXPECT_EQ(s.cv_table.cell(160, 4), "CV_Standart_vm07_F3 160");
}

// Firmware 7 takes its own (Tacho) file in every language, not the firmware-6 file.
TEST_F(StandardLoading, SecondaryLinesOfFirmwareSeven) {
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    s.settings.language = 3;
    const LoadReport r = load(8, 7, 3, 0, "CV_Standart_vm08_F5en.txt", "CV_Standart_vm08_F5en.txt");
    QDir::setCurrent(cwd);
    EXPECT_TRUE(r.missing.empty());
    EXPECT_EQ(s.cv_table.cell(25, 4), "CV_Standart_vm08Tachoen 1");
    EXPECT_EQ(s.cv_table.cell(56, 4), "CV_Standart_vm08Tachoen 2");
    EXPECT_EQ(s.cv_table.cell(182, 4), "CV_Standart_vm08_F5en 182");
    EXPECT_EQ(s.cv_table.cell(183, 4), "CV_Standart_vm08Tachoen 3");
}

TEST_F(StandardLoading, AFaultInAFileIsTheFailureWithFileAndLine) {
    // The generated files are the undamaged bases, and each case damages a fresh copy.
    const QStringList good = read_text_lines(folder + "/CV_Standart_Mai10_5.txt").lines;
    const QStringList companion = read_text_lines(folder + "/CV_Standart_vm07_V1.txt").lines;
    const struct {
        const char* name;
        bool in_companion; // else in the main file
        std::function<void(QStringList&)> damage;
        int line;
    } cases[] = {
        {"empty", false, [](QStringList& l) { l.clear(); }, 1},
        {"binary", false, [](QStringList& l) { l[9] += QChar(0); }, 10},
        {"a CV line left out", false, [](QStringList& l) { l.removeAt(20); }, 21},
        {"CVs swapped", false, [](QStringList& l) { l.swapItemsAt(5, 6); }, 6},
        {"cut inside a line", false, [](QStringList& l) { l = l.mid(0, 150), l[149].chop(20); }, 150},
        {"cut after a line", false, [](QStringList& l) { l = l.mid(0, 100); }, 101},
        {"no limit", false, [](QStringList& l) { l[3].replace("0 - 255", ""); }, 4},
        {"factory value not a number", false, [](QStringList& l) { l[3].replace(";3;", ";x;"); }, 4},
        {"companion from CV1", true, [](QStringList& l) { l[0].replace(0, 3, "1"); }, 1},
        {"empty companion", true, [](QStringList& l) { l.clear(); }, 1},
    };
    for (const auto& c : cases) {
        QStringList main = good, comp = companion;
        c.damage(c.in_companion ? comp : main);
        ASSERT_TRUE(write_text_lines(folder + "/damaged_main.txt", main).ok);
        ASSERT_TRUE(write_text_lines(folder + "/damaged_V1.txt", comp).ok);
        // A value and a name are set before each load, so the checks show that a failure keeps
        // values and clears names.
        s.cv_table.set(5, 2, "77");
        s.cv_table.set(5, 4, "an earlier decoder's name");
        const LoadReport r = load(7, 3, 3, 0, "damaged_main.txt", "damaged_V1.txt");
        ASSERT_TRUE(r.failure) << c.name;
        EXPECT_EQ(file_name(r.failure->path), c.in_companion ? "damaged_V1.txt" : "damaged_main.txt")
            << c.name;
        EXPECT_EQ(r.failure->row, c.line) << c.name;
        EXPECT_EQ(r.failure->error_text, "m651") << c.name;
        EXPECT_EQ(s.files.line_count, 0) << c.name;
        EXPECT_EQ(s.cv_table.cell(5, 2), "77") << c.name;
        EXPECT_TRUE(s.cv_table.cell(5, 4).isEmpty()) << c.name;
    }
}

TEST_F(StandardLoading, HardwareCode43Lines) {
    s.decoder.module_hw_code = 43;
    load(80, 3, 3, 0, "CV_Standart_Receiver_240216.txt");
    EXPECT_EQ(s.cv_table.cell(28, 4), "CV_Standart_Receiver_240216_neu 1");
    EXPECT_EQ(s.cv_table.cell(30, 4), "CV_Standart_Receiver_240216_neu 2");
    load(1, 3, 3, 0, "CV_Standart172_v1_5.txt");
    EXPECT_EQ(s.cv_table.cell(28, 4), "CV_Standart172_v1_5 28");
}

TEST_F(StandardLoading, MissingFileKeepsOnlyTheValues) {
    load(5, 0, 3, 0, "CV_Standart_Mai10_5.txt");
    s.cv_table.set(3, 2, "17");
    // A file that does not exist gives one Standard entry. Names and limits are cleared and
    // line_count is 0, while values read from the decoder stay.
    const LoadReport r = load(5, 0, 3, 0, "CV_Standart_gone.txt");
    ASSERT_EQ(r.missing.size(), 1u);
    EXPECT_EQ(r.missing[0].kind, MissingFile::Standard);
    EXPECT_EQ(s.cv_table.cell(3, 2), "17");
    EXPECT_TRUE(s.cv_table.cell(3, 4).isEmpty());
    EXPECT_TRUE(s.cv_table.cell(3, 13).isEmpty());
    EXPECT_EQ(s.files.line_count, 0);
}

TEST_F(ProcessImage, ListingFailureIsReportedAndLoadsNothing) {
    s.link.type_reply = "28";
    s.link.decoder_type = 8;
    DecoderImage img = image_of(8, {.b73 = 6});
    // Cut to 700 bytes, the image cannot be listed. The failure text names the listing routine,
    // and no file is chosen.
    img.bytes.truncate(700);
    const ImageOutcome out = process_image(s, img, 139);
    ASSERT_TRUE(out.listing_failure);
    EXPECT_TRUE(out.listing_failure->contains("list_fw6_cvs"));
    EXPECT_TRUE(s.files.help_file_name.isEmpty());
    EXPECT_TRUE(s.files.standard_file_path.isEmpty());
}

// The shipped explanation file cut short: the read fails at the block the file ends in and the
// table keeps its texts.
TEST_F(ExplanationLoading, AMainFileCutShortIsTheFailure) {
    // The shipped file is read from the folder in VELMOR_DATA_DIR, not from the generated folder,
    // so this variable must be set.
    QFile shipped(qEnvironmentVariable("VELMOR_DATA_DIR") + "/CV_exp_vm07_F3.txt");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray whole = shipped.readAll();
    // A third into the file, a few characters into a text line (not a block's header line).
    qsizetype third = whole.indexOf("\r\n", whole.size() / 3) + 2;
    while (QRegularExpression(QStringLiteral("^\\d{3};"))
               .match(QString::fromLatin1(whole.mid(third, 4)))
               .hasMatch())
        third = whole.indexOf("\r\n", third) + 2;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut at a third", whole.left(third + 5)},
        {"cut inside the last line", whole.left(whole.size() - 5)},
    };
    // A good load first, so row 1 can show that each failed load left the table alone.
    load(0, 0, "CV_exp.txt");
    s.cv_table.set(22, 2, "0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(folder + "/CV_exp_cut.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        ExplanationTable blocks;
        const ExplanationReadResult read =
            read_explanation_lines(read_text_lines(f.fileName()).lines, blocks);
        // The cut text still parses as blocks on its own. The load must therefore fail past the
        // end at the row of the last block read.
        ASSERT_TRUE(read.ok()) << "the blocks themselves read";
        const LoadReport r = load(7, 3, "CV_exp_cut.txt");
        ASSERT_TRUE(r.failure);
        EXPECT_EQ(r.failure->error_text, past_end_text());
        EXPECT_EQ(r.failure->row, read.blocks);
        EXPECT_EQ(file_name(r.failure->path), "CV_exp_cut.txt");
        EXPECT_EQ(s.explanation_table.line(1, 1), "CV_exp CV1");
    }
}
