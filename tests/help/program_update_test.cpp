/*
 * Tests of updating and archives. One set downloads the update archive from the address in
 * VELMOR_UPDATE_URL into the user's chosen folder. Another unpacks archives into a folder all or
 * nothing, and a third packs files or folders into archives through zip_unzip in its modes.
 * LocalServer serves the download on the loopback interface. write_zip and noise build archives,
 * some with one byte flipped inside a stored entry, to make unpacking fail part way. Each test
 * checks the UnzipResult or DownloadResult fields, the files left in the folder, and the texts,
 * titles and icons the scripted prompts record.
 */
#include "help_fixture.h"

#include "help/program_update.h"
#include "platform/waits.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>
#include <quazip.h>
#include <quazipfile.h>

namespace velmor::test {
namespace {

// A one-file web server on 127.0.0.1: /VelmorCV.zip answers with the body, any other path with
// 404; with stall set it sends the headers and part of the body, then nothing more.
class LocalServer : public QObject {
  public:
    // Listens on a free port chosen by the system; url() reads that port back. Each readyRead
    // passes the socket to answer, with the socket as context, so the connection ends with the
    // socket.
    explicit LocalServer(QByteArray body, bool stall = false) : body_(std::move(body)), stall_(stall) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(path);
    }

  private:
    void answer(QTcpSocket* socket) {
        const QByteArray request = socket->readAll();
        // Answers only once the empty line ending the request headers is in the data read.
        if (!request.contains("\r\n\r\n")) return;
        // The trailing space makes the match exact, so a longer path that starts the same way gets
        // 404.
        const bool found = request.startsWith("GET /VelmorCV.zip ");
        if (!found) {
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        } else {
            // Content-Length always gives the whole body size, so after a stall the client keeps
            // waiting for the missing bytes.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                          "\r\nConnection: close\r\n\r\n");
            // With stall, half the body is sent, for example 100000 of 200000 bytes.
            socket->write(stall_ ? body_.left(body_.size() / 2) : body_);
        }
        // A stalled connection is left open, so the download neither ends nor fails and only
        // Cancel can stop it.
        if (!stall_ || !found) socket->disconnectFromHost();
    }
    QTcpServer server_;
    QByteArray body_;
    bool stall_;
};

class UpdateTest : public HelpTest {
  protected:
    UpdateTest() {
        home = dir.path() + QStringLiteral("/home");
        QDir().mkpath(home);
        // VELMOR_HOME points at a folder inside the temporary folder, apart from the chosen user
        // folder.
        qputenv("VELMOR_HOME", home.toLocal8Bit());
        // The user chose another folder than the one in the home folder.
        s.services.user_folder = dir.path() + QStringLiteral("/chosen");
    }
    // Both variables are removed so no later test inherits this test's home or update address.
    ~UpdateTest() override {
        qunsetenv("VELMOR_HOME");
        qunsetenv("VELMOR_UPDATE_URL");
    }
    QString folder() const { return s.services.user_folder; }
    QString home;
};

TEST(UpdateName, LastTwelveCharactersAsABareName) {
    // download_file_name keeps only the last part of the path: dot-dot parts and
    // backslash-separated parts do not survive. A path that ends in a slash, ends in "..", or is
    // empty gives no name.
    const std::pair<const char*, const char*> cases[] = {
        {"https://updates.example.org/velmor/VelmorCV.zip", "VelmorCV.zip"},
        {"VelmorCV.zip", "VelmorCV.zip"},
        {"http://a.example/x/update.zip", "update.zip"},
        {"http://a.example/../../etc/x", "x"},
        {"http://a.example/a\\..\\b.zip", "b.zip"},
        {"http://a.example/", nullptr},
        {"http://a.ex/..", nullptr},
        {"", nullptr},
    };
    // value_or("-") turns no-name into "-", so a missing name and an expected null compare as
    // equal strings.
    for (const auto& [address, name] : cases)
        EXPECT_EQ(download_file_name(QString::fromLatin1(address)).value_or("-"),
                  QString::fromLatin1(name ? name : "-"))
            << address;
}

TEST_F(UpdateTest, DownloadIntoTheUpdateFolder) {
    // 100000 bytes, so the body arrives in more than one read.
    const QByteArray body(100000, 'z');
    LocalServer server(body);
    qputenv("VELMOR_UPDATE_URL", server.url("VelmorCV.zip").toLocal8Bit());
    prompts.expect_answer(Answer::Ok);
    run_update_download(s);
    // Success is told with m620; the file must hold the body byte for byte and not be executable.
    EXPECT_EQ(prompts.messages(), QStringList{"m620"});
    QFile f(folder() + "/VelmorCV.zip");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), body);
    EXPECT_FALSE(QFileInfo(f).isExecutable());
}

TEST_F(UpdateTest, FailedDownloadsSaySoAndLeaveNothing) {
    LocalServer server("data");
    // Listening and then closing leaves a port where nothing answers, which gives the "nobody"
    // address.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("http://127.0.0.1:%1/VelmorCV.zip").arg(closed.serverPort());
    closed.close();
    // A 404 path, a refused connection and a file address must each give one critical box and
    // leave no file behind.
    for (const QString& url :
         {server.url("Missing1.zip"), nobody, QStringLiteral("file:///etc/VelmorCV.zip")}) {
        qputenv("VELMOR_UPDATE_URL", url.toLocal8Bit());
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        run_update_download(s);
        ASSERT_EQ(prompts.shown().size(), 1u) << url;
        // The box text is the three table texts m621, m622 and m623 joined with nothing between
        // them.
        EXPECT_EQ(prompts.shown()[0].message.text, "m621m622m623") << url;
        EXPECT_EQ(prompts.shown()[0].message.icon, Icon::Critical);
        EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty()) << url;
    }
}

TEST_F(UpdateTest, CancelStopsTheDownloadAndKeepsNoPart) {
    LocalServer server(QByteArray(200000, 'y'), true);
    QDir().mkpath(folder());
    // After 300 ms, the timer finds the visible progress dialog among top-level widgets and clicks
    // its button, as a user pressing Cancel would.
    QTimer::singleShot(300, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                if (auto* cancel = p->findChild<QPushButton*>()) cancel->click();
    });
    // download_to_file waits for the stalled transfer, so only the timer's Cancel can return from
    // it.
    const DownloadResult r =
        download_to_file(QUrl(server.url("VelmorCV.zip")), folder() + "/VelmorCV.zip", "loading", "Cancel");
    EXPECT_EQ(r.kind, DownloadResult::Cancelled);
    // The half-received data must not stay as a file.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

// An archive entry; a link entry is a symbolic link to the path its bytes hold.
struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool link = false;
};

void write_zip(const QString& path, const std::vector<ZipEntry>& entries) {
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const ZipEntry& e : entries) {
        QuaZipNewInfo info(e.name);
        // Puts a symbolic-link file type with all permission bits in the upper 16 bits of the
        // external attributes, where Unix zip tools keep the file mode.
        if (e.link) info.externalAttr = 0120777u << 16;
        QuaZipFile f(&zip);
        // An ASSERT inside this void helper only leaves the helper; the test goes on with a
        // partial archive.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, info));
        f.write(e.bytes);
        f.close();
    }
    zip.close();
}

TEST_F(UpdateTest, UnzipWritesEveryEntryAndReplacesOldFiles) {
    const QString archive = dir.filePath("update.zip");
    write_zip(archive, {{"Velmor_CV.bin", "new program"}, {"data/CV_exp.txt", "texts"}});
    QDir().mkpath(folder());
    // An older file of the same name must be replaced, not kept.
    write_text_lines(folder() + "/Velmor_CV.bin", {"old"});
    const UnzipResult r = unzip_archive(archive, folder());
    ASSERT_EQ(r.kind, UnzipResult::Done) << r.error;
    QFile bin(folder() + "/Velmor_CV.bin"), exp(folder() + "/data/CV_exp.txt");
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly) && exp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bin.readAll(), "new program");
    EXPECT_EQ(exp.readAll(), "texts");
    EXPECT_FALSE(QFileInfo(bin).isExecutable());
}

TEST_F(UpdateTest, UnzipRefusesEntriesLeavingTheFolder) {
    const QString inner = folder() + "/inner";
    QDir().mkpath(inner);
    const QString outside = dir.filePath("escaped.txt");
    const QString names[] = {"../escaped.txt", "a/../../escaped.txt", "..\\escaped.txt", outside,
                             "C:/escaped.txt"};
    for (const QString& bad : names) {
        const QString archive = dir.filePath("bad.zip");
        QFile::remove(archive);
        // The good entry comes first, so finding it unwritten shows that every name is checked
        // before anything is written.
        write_zip(archive, {{"good.txt", "fine"}, {bad, "evil"}});
        const UnzipResult r = unzip_archive(archive, inner);
        EXPECT_EQ(r.kind, UnzipResult::Refused) << bad;
        // Only the offending entry is listed, not the good one.
        EXPECT_EQ(r.refused, QStringList{bad});
        EXPECT_FALSE(QFile::exists(outside)) << bad;
        EXPECT_FALSE(QFile::exists(folder() + "/escaped.txt")) << bad;
        EXPECT_FALSE(QFile::exists(inner + "/good.txt")) << "nothing of a refused archive is written";
    }
}

TEST_F(UpdateTest, UnzipDialogOnlyOkUnpacks) {
    const QString archive = dir.filePath("Update.ZIP");
    write_zip(archive, {{"readme.txt", "hello"}});
    struct {
        int answer;
        bool unpacked;
    } cases[] = {{QDialog::Rejected, false}, {QDialog::Accepted, true}};
    for (const auto& c : cases) {
        QFile::remove(folder() + "/readme.txt");
        prompts.clear();
        // expect_text answers the file dialog with the archive path; the callback then returns the
        // Unzip_Dialog result.
        prompts.expect_text(archive); // the file dialog
        // An OK answer is scripted only when unpacking takes place, since the fixture fails on
        // unused answers.
        if (c.unpacked) prompts.expect_answer(Answer::Ok);
        run_unzip(s, [&](Unzip_Dialog& d) {
            EXPECT_EQ(d.Zip_File->text(), archive);
            return c.answer;
        });
        EXPECT_EQ(QFile::exists(folder() + "/readme.txt"), c.unpacked);
        if (c.unpacked) {
            // Success is told with m986 and the folder in native separators.
            EXPECT_EQ(prompts.messages(), QStringList{"m986 " + QDir::toNativeSeparators(folder())});
        }
    }
    // Nothing chosen: message text 223, and OK has nothing to unpack.
    prompts.clear();
    // nullopt answers the file dialog with no choice; OK then has no file and m223 is shown.
    prompts.expect_text(std::nullopt);
    prompts.expect_answer(Answer::Ok);
    run_unzip(s, [](Unzip_Dialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(prompts.messages(), QStringList{"m223"});
}

TEST_F(UpdateTest, AFileThatIsNoArchiveGetsTheErrorBox) {
    write_text_lines(dir.filePath("notes.txt"), {"text"});
    prompts.expect_text(dir.filePath("notes.txt"));
    prompts.expect_answer(Answer::Ok);
    run_unzip(s, [](Unzip_Dialog&) { return int(QDialog::Accepted); });
    // Two boxes are shown; the second is the error box. Its text names the file with ".ZIP" added.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].message.title, "error");
    EXPECT_TRUE(prompts.shown()[1].message.text.contains("notes.txt.ZIP")) << prompts.shown()[1].message.text;
}

} // namespace
} // namespace velmor::test

namespace velmor::test {
namespace {

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // any content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that do not compress, so the archive holds them as they are.
QByteArray noise(int size, quint32 seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (char& c : b) {
        // A linear congruential step. The top byte is taken because the low bits of such a
        // generator repeat with short periods.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return b;
}

QStringList entries_of(const QString& folder) {
    // Hidden entries are listed too and sorted by name, so any leftover temporary file or folder
    // shows up in the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// An archive that cannot be read whole, or whose entries hold more than the limit, replaces
// nothing and leaves nothing behind; one that can is moved into place whole.
TEST_F(UpdateTest, UnzipReplacesNothingUntilTheWholeArchiveWasRead) {
    QDir().mkpath(folder());
    // The noise does not compress, so its bytes stand as they are in the archive and a 32-byte
    // slice from offset 3000 can be found there.
    const QByteArray middle = noise(6000, 7);
    const QString archive = dir.filePath("update.zip");
    write_zip(archive, {{"a.txt", "new a"}, {"data/b.bin", middle}, {"c.txt", "new c"}});
    QByteArray damaged = bytes_of(archive);
    const qsizetype at = damaged.indexOf(middle.mid(3000, 32));
    ASSERT_GT(at, 0);
    // XOR 0x55 changes that one byte, so the entry no longer matches its stored check when read,
    // while the archive still opens.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
    const QString broken = dir.filePath("broken.zip");
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(damaged);
    b.close();

    // With the limit at 6000, the entries hold 5 + 6000 + 5 = 6010 bytes, which is over the limit.
    const struct {
        const char* what;
        QString archive;
        qint64 limit;
    } refused[] = {
        {"damaged entry", broken, kMaxUnpackedBytes},
        {"entries beyond the limit", archive, 6000},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // a.txt is rewritten for each case, so each case starts from the same old file.
        ASSERT_TRUE(write_text_lines(folder() + "/a.txt", {"old a"}).ok);
        const UnzipResult r = unzip_archive(c.archive, folder(), c.limit);
        EXPECT_EQ(r.kind, UnzipResult::Failed);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.written.isEmpty());
        // "old a\r\n" because write_text_lines ends each line with CRLF; the file must be
        // untouched.
        EXPECT_EQ(bytes_of(folder() + "/a.txt"), "old a\r\n");
        // Only a.txt remains: no data folder and no temporary files from the refused attempt.
        EXPECT_EQ(entries_of(folder()), QStringList{"a.txt"});
    }

    const UnzipResult r = unzip_archive(archive, folder());
    ASSERT_EQ(r.kind, UnzipResult::Done) << r.error;
    EXPECT_EQ(entries_of(folder()), (QStringList{"a.txt", "c.txt", "data"}));
    EXPECT_EQ(bytes_of(folder() + "/a.txt"), "new a");
    EXPECT_EQ(bytes_of(folder() + "/data/b.bin"), middle);
    // written lists the full paths in archive order.
    EXPECT_EQ(r.written, (QStringList{folder() + "/a.txt", folder() + "/data/b.bin", folder() + "/c.txt"}));
}

// A file that cannot be moved into place (a folder of its name stands there) puts back what was
// moved before it: the folder is as it was, and the error box says so.
TEST_F(UpdateTest, AFailedMoveIntoPlacePutsBackWhatWasReplaced) {
    // A folder named c.txt stands where the archive's c.txt file must go. The four entries before
    // it are moved first and must be put back or removed; d.txt after it is never reached.
    QDir().mkpath(folder() + "/c.txt/inside");
    ASSERT_TRUE(write_text_lines(folder() + "/a.txt", {"old a"}).ok);
    ASSERT_TRUE(write_text_lines(folder() + "/c.txt/inside/keep.txt", {"keep"}).ok);
    const QString archive = dir.filePath("update.zip");
    write_zip(archive, {{"a.txt", "new a"},
                        {"data/b.bin", "new b"},
                        {"data/deep/e.bin", "new e"},
                        {"new.txt", "new"},
                        {"c.txt", "new c"},
                        {"d.txt", "new d"}});
    auto as_before = [this] {
        EXPECT_EQ(entries_of(folder()), (QStringList{"a.txt", "c.txt"}));
        EXPECT_EQ(bytes_of(folder() + "/a.txt"), "old a\r\n");
        EXPECT_EQ(entries_of(folder() + "/c.txt"), QStringList{"inside"});
        // The folder's contents must survive untouched, which shows the rollback did not delete
        // what stood in the way.
        EXPECT_EQ(bytes_of(folder() + "/c.txt/inside/keep.txt"), "keep\r\n");
    };
    const UnzipResult r = unzip_archive(archive, folder());
    EXPECT_EQ(r.kind, UnzipResult::Failed);
    EXPECT_TRUE(r.error.contains("c.txt")) << r.error;
    // written is empty after a failure, even though some files had been moved before the rollback.
    EXPECT_TRUE(r.written.isEmpty()) << r.written.join(' ');
    as_before();

    prompts.expect_answer(Answer::Ok);
    // The same archive through the UNZIP mode shows one error box ending in the line m805.
    zip_unzip(s, QStringLiteral("UNZIP"), archive, folder());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.title, "error");
    EXPECT_TRUE(prompts.shown()[0].message.text.endsWith("\r\nm805")) << prompts.messages()[0];
    as_before();
}

// An archive naming one file twice, also by another spelling of its path, is refused whole with
// the entries it names twice: the files it would replace stay as they were, nothing is left behind.
TEST_F(UpdateTest, UnzipRefusesAnArchiveNamingOneFileTwice) {
    QDir().mkpath(folder() + "/a");
    ASSERT_TRUE(write_text_lines(folder() + "/x.txt", {"old x"}).ok);
    ASSERT_TRUE(write_text_lines(folder() + "/a/x.txt", {"old a/x"}).ok);
    auto as_before = [this] {
        EXPECT_EQ(entries_of(folder()), (QStringList{"a", "x.txt"}));
        EXPECT_EQ(entries_of(folder() + "/a"), QStringList{"x.txt"});
        EXPECT_EQ(bytes_of(folder() + "/x.txt"), "old x\r\n");
        EXPECT_EQ(bytes_of(folder() + "/a/x.txt"), "old a/x\r\n");
    };
    const std::pair<QString, QString> twice[] = {
        {"x.txt", "x.txt"},      {"x.txt", "./x.txt"},     {"./x.txt", "x.txt"},
        {"a/x.txt", "a//x.txt"}, {"a/x.txt", "a/./x.txt"}, {"a/x.txt", "a\\x.txt"},
    };
    const QString archive = dir.filePath("twice.zip");
    for (const auto& [first, second] : twice) {
        SCOPED_TRACE((first + " and " + second).toStdString());
        QFile::remove(archive);
        write_zip(archive, {{first, "new 1"}, {"good.txt", "fine"}, {second, "new 2"}});
        const UnzipResult r = unzip_archive(archive, folder());
        EXPECT_EQ(r.kind, UnzipResult::Refused) << r.error;
        // Both spellings are reported as the archive gives them; good.txt between them is not
        // named.
        EXPECT_EQ(r.named_twice, (QStringList{first, second}));
        EXPECT_TRUE(r.written.isEmpty());
        as_before();

        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        zip_unzip(s, QStringLiteral("UNZIP"), archive, folder());
        // The message is m747 followed by each twice-named entry on its own line.
        EXPECT_EQ(prompts.messages(), QStringList{"m747\r\n" + first + "\r\n" + second});
        as_before();
    }

    // Names are told apart as the file system does: by case too.
    QFile::remove(archive);
    write_zip(archive, {{"x.txt", "new x"}, {"X.txt", "new X"}});
    // x.txt and X.txt count as different files here, so both are written.
    const UnzipResult r = unzip_archive(archive, folder());
    ASSERT_EQ(r.kind, UnzipResult::Done) << r.error;
    EXPECT_EQ(bytes_of(folder() + "/x.txt"), "new x");
    EXPECT_EQ(bytes_of(folder() + "/X.txt"), "new X");
}

// An entry that cannot be unpacked (one below a file or symbolic-link entry, or a file where
// another entry made a folder) is named as the archive names it, with the reason, and the message
// says that nothing was replaced: the user's files are as before and nothing is left behind.
TEST_F(UpdateTest, AnEntryThatCannotBeUnpackedIsNamedAndNothingIsReplaced) {
    QDir().mkpath(folder());
    ASSERT_TRUE(write_text_lines(folder() + "/x.txt", {"old x"}).ok);
    auto as_before = [this] {
        EXPECT_EQ(entries_of(folder()), QStringList{"x.txt"});
        EXPECT_EQ(bytes_of(folder() + "/x.txt"), "old x\r\n");
    };
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        QString failed;
    } cases[] = {
        {"below a file", {{"x.txt", "new x"}, {"a", "file"}, {"a/b", "below"}}, "a/b"},
        {"below a link", {{"x.txt", "new x"}, {"a", "x.txt", true}, {"a/b", "below"}}, "a/b"},
        {"over a folder", {{"x.txt", "new x"}, {"a/b", "below"}, {"a", "file"}}, "a"},
    };
    const QString archive = dir.filePath("update.zip");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(archive);
        write_zip(archive, c.entries);
        {
            // Reading the archive back confirms the link flag came through write_zip, so the link
            // case really holds a symbolic-link entry.
            QuaZip zip(archive);
            ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
            const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
            ASSERT_EQ(infos.size(), qsizetype(c.entries.size()));
            for (qsizetype i = 0; i < infos.size(); ++i)
                EXPECT_EQ(infos[i].isSymbolicLink(), c.entries[i].link) << infos[i].name.toStdString();
        }
        const UnzipResult r = unzip_archive(archive, folder());
        EXPECT_EQ(r.kind, UnzipResult::Failed);
        EXPECT_TRUE(r.written.isEmpty());
        as_before();

        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        zip_unzip(s, QStringLiteral("UNZIP"), archive, folder());
        ASSERT_EQ(prompts.shown().size(), 1u);
        const QString shown = prompts.shown()[0].message.text;
        EXPECT_EQ(prompts.shown()[0].message.title, "error");
        // The box names the failing entry as the archive writes it, then ": " and the reason, and
        // ends with the line m805.
        EXPECT_TRUE(shown.startsWith("m748 " + c.failed + ": ")) << shown;
        EXPECT_TRUE(shown.endsWith("\r\nm805")) << shown;
        // The reason is the system's, without a path of the temporary folder.
        EXPECT_GT(shown.size(), QString("m748 " + c.failed + ": \r\nm805").size()) << shown;
        // The reason must not show the user folder's path.
        EXPECT_FALSE(shown.contains(folder())) << shown;
        as_before();
    }
}

} // namespace
} // namespace velmor::test

namespace velmor::test {
namespace {

// Entry names and contents of an archive, read back.
std::map<QString, QByteArray> archive_entries(const QString& path) {
    std::map<QString, QByteArray> entries;
    QuaZip zip(path);
    // An archive that cannot be opened gives a single "<unreadable>" entry, so comparisons fail
    // visibly.
    if (!zip.open(QuaZip::mdUnzip)) return {{"<unreadable>", {}}};
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        f.open(QIODevice::ReadOnly);
        // Entries are keyed by their stored name, so folder entries appear with a trailing slash
        // and empty contents.
        entries[zip.getCurrentFileName()] = f.readAll();
    }
    return entries;
}

TEST_F(UpdateTest, EmptyArchiveIsTheBareEndRecord) {
    const QString path = dir.filePath("empty.zip");
    write_zip(path, {{"old.txt", "old"}});
    EXPECT_TRUE(write_empty_zip(s, path));
    // The 22-byte end-of-central-directory record with zero entries replaces the existing
    // one-entry archive, and no box is shown.
    EXPECT_EQ(bytes_of(path), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    EXPECT_TRUE(prompts.shown().empty());

    // Not writable: the reason in a warning box titled "Error".
    prompts.expect_answer(Answer::Ok);
    // A destination in a folder that does not exist fails with a box titled "Error" with the
    // exclamation icon, naming the path.
    EXPECT_FALSE(write_empty_zip(s, dir.filePath("missing/empty.zip")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.title, "Error");
    EXPECT_EQ(prompts.shown()[0].message.icon, Icon::Exclamation);
    EXPECT_TRUE(prompts.shown()[0].message.text.contains("missing/empty.zip")) << prompts.messages()[0];
}

// A file, or every item of a folder (with what its folders hold), packed into a fresh archive
// named with ".ZIP" unless it has that ending in some case; the archive itself is not packed.
TEST_F(UpdateTest, PackingAFileOrAFolderStartsFromAnEmptyArchive) {
    const QString source = dir.filePath("source");
    QDir().mkpath(source + "/sub/empty");
    ASSERT_TRUE(write_text_lines(source + "/a.txt", {"A"}).ok);
    ASSERT_TRUE(write_text_lines(source + "/sub/b.txt", {"B"}).ok);
    ASSERT_TRUE(write_text_lines(source + QStringLiteral("/sub/Änderung.txt"), {"C"}).ok);
    const QByteArray big = noise(100000, 3);
    QFile f(source + "/big.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();
    // Folder packing stores folder entries, "sub/" and the empty "sub/empty/", as well as files,
    // and keeps the non-ASCII name.
    const std::map<QString, QByteArray> folder_items = {{"a.txt", "A\r\n"},
                                                        {"big.bin", big},
                                                        {"sub/", ""},
                                                        {"sub/b.txt", "B\r\n"},
                                                        {QStringLiteral("sub/Änderung.txt"), "C\r\n"},
                                                        {"sub/empty/", ""}};
    struct Case {
        const char* mode;
        QString source, destination, archive;
        std::map<QString, QByteArray> entries;
    } cases[] = {
        {"ZIPFILE", source + "/a.txt", dir.filePath("one"), dir.filePath("one.ZIP"), {{"a.txt", "A\r\n"}}},
        {"zipfile",
         source + "/sub/b.txt",
         dir.filePath("two.zip"),
         dir.filePath("two.zip"),
         {{"b.txt", "B\r\n"}}},
        {"ZIPFOLDER", source, dir.filePath("all.Zip"), dir.filePath("all.Zip"), folder_items},
        {"ZipFolder", source, source + "/inside", source + "/inside.ZIP", folder_items},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A stale archive with old.txt already stands there, so matching entries show packing
        // starts from an empty archive.
        write_zip(c.archive, {{"old.txt", "stale"}});
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        zip_unzip(s, c.mode, c.source, c.destination);
        EXPECT_EQ(prompts.messages(), QStringList{"m986 " + QDir::toNativeSeparators(c.archive)});
        EXPECT_EQ(archive_entries(c.archive), c.entries);
        QFile::remove(c.archive);
    }
}

TEST_F(UpdateTest, PackingThatFailsSaysWhyAndNotDone) {
    const QString file = dir.filePath("a.txt");
    ASSERT_TRUE(write_text_lines(file, {"A"}).ok);
    struct Case {
        const char* mode;
        QString source, destination, title;
    } cases[] = {
        {"ZIPFILE", dir.filePath("missing.txt"), dir.filePath("out"), "error"},
        {"ZIPFOLDER", file, dir.filePath("out"), "error"},
        {"ZIPFILE", file, dir.filePath("missing/out"), "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " " + c.mode);
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        zip_unzip(s, c.mode, c.source, c.destination);
        ASSERT_EQ(prompts.shown().size(), 1u) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(prompts.shown()[0].message.title, c.title);
        EXPECT_EQ(prompts.shown()[0].message.icon, Icon::Exclamation);
    }
    // Nothing to pack or nowhere to pack it: nothing at all.
    prompts.clear();
    // An empty source or an empty destination does nothing: no box and no archive.
    zip_unzip(s, "ZIPFILE", QString(), dir.filePath("none"));
    zip_unzip(s, "ZIPFILE", file, QString());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ZIP")));
}

TEST_F(UpdateTest, AnotherModePacksNothingAndSaysDoneAfterTwoSeconds) {
    const QString file = dir.filePath("a.txt");
    ASSERT_TRUE(write_text_lines(file, {"A"}).ok);
    prompts.expect_answer(Answer::Ok);
    QElapsedTimer clock;
    clock.start();
    zip_unzip(s, "PACK", file, dir.filePath("out"));
    // "PACK" is not a packing mode. The call waits about two seconds; the bound is 1900 ms scaled
    // by timer_scale.
    EXPECT_GE(clock.elapsed(), qint64(1900 * timer_scale()));
    EXPECT_EQ(prompts.messages(), QStringList{"m986 " + QDir::toNativeSeparators(dir.filePath("out"))});
    // Only a.txt and home are in the folder, so neither "out" nor an archive was made.
    EXPECT_EQ(entries_of(dir.path()), (QStringList{"a.txt", "home"}));
}

// Why an archive could not be unpacked or packed is told with the table's text, then the file
// or entry it concerns.
TEST_F(UpdateTest, ArchiveFailuresAreToldWithTheTablesText) {
    ASSERT_TRUE(write_text_lines(dir.filePath("notes.zip"), {"no archive"}).ok);
    const QByteArray middle = noise(6000, 3);
    write_zip(dir.filePath("whole.zip"), {{"a.txt", "a"}, {"data/b.bin", middle}});
    QByteArray damaged = bytes_of(dir.filePath("whole.zip"));
    const qsizetype at = damaged.indexOf(middle.mid(3000, 32));
    ASSERT_GT(at, 0);
    damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
    QFile broken(dir.filePath("broken.zip"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(damaged);
    broken.close();
    const QString file = dir.filePath("a.txt");
    ASSERT_TRUE(write_text_lines(file, {"A"}).ok);
    struct Case {
        const char* mode;
        QString source;
        QString shown; // the start of the message
    } cases[] = {
        {"UNZIP", dir.filePath("notes.zip"), "m757 " + dir.filePath("notes.zip") + " ("},
        {"UNZIP", dir.filePath("broken.zip"), "m761 data/b.bin ("},
        {"ZIPFILE", dir.filePath("missing.txt"), "m762 " + dir.filePath("missing.txt")},
        {"ZIPFOLDER", file, "m763 " + file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " " + c.mode);
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        zip_unzip(s, c.mode, c.source, dir.filePath("out"));
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.shown()[0].message.text.startsWith(c.shown)) << prompts.shown()[0].message.text;
    }
    // More than an update may hold.
    const UnzipResult r = unzip_archive(dir.filePath("whole.zip"), dir.filePath("out"), 6000);
    EXPECT_EQ(archive_failure_message(s, r.error_text, r.error),
              "m759 " + dir.filePath("whole.zip") + " (6000)");
}

} // namespace
} // namespace velmor::test
