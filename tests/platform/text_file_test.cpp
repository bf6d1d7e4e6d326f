/*
 * Tests the Windows-1252 codec and the text file helpers built on it. Lines are written in
 * Windows-1252 with CR LF after each one and read back split at any line end. A failed write must
 * leave the old file and no temporary behind, and find_file_ci matches path parts regardless of
 * case.
 */
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmor;
using velmor::test::FileSizeLimit;

namespace {
// An open failure is not checked and gives an empty array.
QByteArray read_bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void put_bytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}
} // namespace

// All 128 high bytes must decode to one character each and encode back to the same bytes.
TEST(TextCodec, HighBytesRoundTrip) {
    QByteArray all;
    for (int b = 0x80; b <= 0xFF; ++b)
        all.append(static_cast<char>(b));
    const QString text = decode_cp1252(all);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(text[0], QChar(0x20AC)); // 0x80 euro sign
    EXPECT_EQ(text[0x9F - 0x80], QChar(0x0178));
    EXPECT_EQ(text[0xE4 - 0x80], QChar(u'ä'));
    EXPECT_EQ(encode_cp1252(text), all);
}

TEST(TextCodec, UnmappableCharacterBecomesQuestionMark) {
    EXPECT_EQ(encode_cp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_FALSE(fits_cp1252(QStringLiteral("\u4E2D")));
    EXPECT_TRUE(fits_cp1252(QStringLiteral("Größe €")));
}

// CR LF, LF and CR each end a line, an empty text gives no lines, and a final line end adds no
// empty line.
TEST(TextFile, SplitsLineEnds) {
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}}, // last line without line end still counts
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\nb\n", {"a", "b"}}, // files edited elsewhere
        {"a\rb", {"a", "b"}},
        {"", {}},
        {"x;y$z\r\n", {"x;y$z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_lines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextFile, WritesCp1252WithCrLfAndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const QStringList lines = {QStringLiteral("Größe"), QString(), QStringLiteral("€ 5")};
    ASSERT_TRUE(write_text_lines(path, lines).ok);
    // Every line, the last one included, ends with CR LF.
    EXPECT_EQ(read_bytes(path), QByteArray("Gr\xF6\xDF"
                                           "e\r\n\r\n\x80 5\r\n"));
    const auto r = read_text_lines(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines, lines);
}

TEST(TextFile, MissingFileReportsError) {
    const auto r = read_text_lines(QStringLiteral("/nonexistent/velmor/file.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(TextFile, FailedSaveKeepsOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.vmr");
    put_bytes(path, "old\r\n");
    // A file-size limit makes the write fail part-way, as a full disk would.
    TextWriteResult r;
    {
        // 500 lines of 8 characters plus CR LF make 5000 bytes, well past the 1024-byte limit; the
        // limit ends with the scope.
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        r = write_text_lines(path, QStringList(500, QStringLiteral("CV1  = 3")));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(read_bytes(path), QByteArray("old\r\n"));
    // Only the old file remains: the temporary used for the write is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.vmr"}); // no temporary left
}

TEST(TextFile, FindsFilesWhateverTheCase) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("CV_listen");
    put_bytes(dir.filePath("CV_Standart180.txt"), "x");
    put_bytes(dir.filePath("CV_listen/Bus 12.vmr"), "x");
    const QString root = dir.path();
    EXPECT_EQ(find_file_ci(root, "cv_standart180.TXT"), root + "/CV_Standart180.txt");
    EXPECT_EQ(find_file_ci(root, "CV_Standart180.txt"), root + "/CV_Standart180.txt");
    // A backslash separates folders, and each part is matched regardless of case.
    EXPECT_EQ(find_file_ci(root, "cv_LISTEN\\bus 12.vmr"), root + "/CV_listen/Bus 12.vmr");
    // A name not found comes back joined to the root as given.
    EXPECT_EQ(find_file_ci(root, "missing.txt"), root + "/missing.txt");
}
