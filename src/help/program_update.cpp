/*
 * Downloads a program update from a configurable address into the user's update folder, and packs
 * and unpacks ZIP archives. A download streams into a ".part" file, which replaces the target only
 * when everything succeeded. Unpacking checks every entry first (its path, duplicates, declared
 * size and free space), then unpacks into a staging folder inside the destination. Each file is
 * then renamed into place, and any file it replaces is moved aside so a failed move can be undone.
 * zip_unzip chooses packing or unpacking by mode and reports to the user. Unzip_Dialog and
 * run_unzip let the user pick an archive to unpack into the update folder.
 */
#include "program_update.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "platform/waits.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <quazip.h>
#include <quazipfile.h>
#include <vector>

namespace velmor {

// With no user folder set, the fixed folder is passed through map_windows_folder.
QString update_folder(const Session& s) {
    return s.services.user_folder.isEmpty() ? map_windows_folder(QStringLiteral("C:\\Velmor_CV\\"))
                                            : s.services.user_folder;
}

// Looked up in order: the environment variable, then the trimmed setting if it is not blank, then
// message text 581.
QString update_address(const Session& s) {
    const QString env = qEnvironmentVariable("VELMOR_UPDATE_URL");
    if (!env.isEmpty()) return env;
    if (s.services.settings) {
        const QString set =
            s.services.settings->get_setting(kAppTitle, QStringLiteral("Update"), QStringLiteral("Address"));
        if (!set.trimmed().isEmpty()) return set.trimmed();
    }
    return s.message_text(581);
}

std::optional<QString> download_file_name(const QString& address) {
    QString name = address.right(12);
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0) name = name.mid(slash + 1);
    name = name.trimmed();
    // No usable name means run_update_download attempts no download.
    if (name.isEmpty() || name == u"." || name == u"..") return std::nullopt;
    return name;
}

DownloadResult download_to_file(const QUrl& url, const QString& target, const QString& progress_text,
                                const QString& cancel_text, QWidget* parent) {
    DownloadResult result;
    // Only http and https addresses are fetched; anything else fails before a file is made.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        result.error = QStringLiteral("not a web address: ") + url.toString();
        return result;
    }
    // Writing goes to a separate ".part" file, so an existing target stays untouched until the
    // download has fully succeeded.
    const QString part = target + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.error = file.errorString();
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed unless they lead to a less secure scheme, such as https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    // A range of 0 to 0 shows a busy indicator until the server reports a total size.
    QProgressDialog progress(progress_text, cancel_text, 0, 0, parent);
    progress.setObjectName(QStringLiteral("download_progress"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    bool cancelled = false, write_failed = false;
    // Cancelling only sets the flag and aborts. The reply then finishes, which ends the wait loop
    // below.
    QObject::connect(&progress, &QProgressDialog::canceled, reply, [&] {
        cancelled = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &progress, [&](qint64 received, qint64 total) {
        // The bar switches to percent once a total is known: 512 of 2048 bytes shows 25.
        progress.setMaximum(total > 0 ? 100 : 0);
        if (total > 0) progress.setValue(static_cast<int>(received * 100 / total));
    });
    // Each chunk is written as it arrives. A short write aborts the reply, so the download stops
    // instead of going on into a broken file.
    QObject::connect(reply, &QNetworkReply::readyRead, &file, [&] {
        const QByteArray bytes = reply->readAll();
        if (file.write(bytes) != bytes.size()) {
            write_failed = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    progress.show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The loop is entered only if the reply has not already finished, since a finished signal sent
    // earlier would never end it.
    if (!reply->isFinished()) loop.exec();
    QGuiApplication::restoreOverrideCursor();
    // Anything still buffered after the last readyRead is written here.
    const QByteArray rest = reply->readAll();
    if (!write_failed && file.write(rest) != rest.size()) write_failed = true;
    const bool flushed = file.flush();
    file.close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Causes are checked in this order: cancel, write or flush failure, network error, HTTP status
    // of 400 or more, then the final rename.
    if (cancelled) {
        result.kind = DownloadResult::Cancelled;
    } else if (write_failed || !flushed) {
        result.error = file.errorString();
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (status >= 400) {
        result.error = QStringLiteral("HTTP %1").arg(status);
    } else {
        // QFile::rename fails when the new name exists, so the old target is removed first.
        QFile::remove(target);
        if (QFile::rename(part, target)) {
            result.kind = DownloadResult::Done;
        } else {
            result.error = QStringLiteral("cannot write ") + target;
        }
    }
    reply->deleteLater();
    // The partial file is removed after any outcome but Done.
    if (result.kind != DownloadResult::Done) QFile::remove(part);
    return result;
}

void run_update_download(Session& s, QWidget* parent) {
    const QString address = update_address(s);
    const auto name = download_file_name(address);
    const QString folder = update_folder(s);
    QDir().mkpath(folder);
    // r keeps its default values when no name could be taken from the address.
    DownloadResult r;
    if (name)
        r = download_to_file(QUrl(address.trimmed()), folder + u'/' + *name, s.message_text(987),
                             s.caption_text(570), parent);
    // A cancelled download and a session with no prompts service both end without a message.
    if (!s.services.prompts || r.kind == DownloadResult::Cancelled) return;
    if (r.kind == DownloadResult::Done)
        s.services.prompts->message(s.message_text(620));
    else
        s.services.prompts->message(s.message_text(621) + s.message_text(622) + s.message_text(623),
                                    Buttons::Ok, Icon::Critical);
}

// Text 0 gives only what; otherwise the message text, a space, then what.
QString archive_failure_message(const Session& s, int text, const QString& what) {
    return text ? s.message_text(text) + u' ' + what : what;
}

namespace {

// An entry path that stays inside the folder: relative, without ".." and without a drive.
bool safe_entry(const QString& name) {
    // Backslashes count as slashes. "C:x", "/etc" and "a/../b" are refused, but "a/..b" is
    // allowed.
    QString n = name;
    n.replace(u'\\', u'/');
    if (n.isEmpty() || n.startsWith(u'/') || (n.size() >= 2 && n[1] == u':')) return false;
    for (const QString& part : n.split(u'/', Qt::SkipEmptyParts))
        if (part == u"..") return false;
    return true;
}

// A trailing slash or backslash marks a folder entry; no data is read for it.
bool folder_entry(const QString& name) {
    return name.endsWith(u'/') || name.endsWith(u'\\');
}

// Where an entry lands, relative to the folder.
QString entry_path(const QString& name) {
    // cleanPath folds "a//b/./c" to "a/b/c", so differently spelled names for one file compare
    // equal.
    return QDir::cleanPath(QString(name).replace(u'\\', u'/'));
}

// Whether anything, a dangling link too, is at path.
bool present(const QString& path) {
    std::error_code e;
    // symlink_status does not follow a link, so a dangling link still counts. Any error gives
    // false.
    return std::filesystem::exists(std::filesystem::symlink_status(QFile::encodeName(path).toStdString(), e));
}

// A file unpacked into place: the file it replaced waits in kept ("" when there was none).
struct PlacedFile {
    QString path;
    QString kept;
    // False when the new file never arrived at path, so put_back must not remove what is there.
    bool moved_in = false;
};

std::error_code move_path(const QString& from, const QString& to) {
    std::error_code e;
    // The error_code form reports failure without throwing; an empty code means the rename worked.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), e);
    return e;
}

struct PutBack {
    bool complete = true; // every new file taken away and every replaced file back
    QStringList kept;     // the files not put back whose replaced file still waits where it was kept
};

// Undoes the moves in reverse: each new file removed, the file it replaced renamed back, and the
// folders made for them removed.
PutBack put_back(const std::vector<PlacedFile>& placed, const QStringList& made_folders) {
    PutBack result;
    for (auto f = placed.rbegin(); f != placed.rend(); ++f) {
        // The new file is removed only if it was moved in; then the replaced file, if any, is
        // renamed back. Either step failing marks the result incomplete.
        bool back = !f->moved_in || QFile::remove(f->path);
        if (back && !f->kept.isEmpty()) back = !move_path(f->kept, f->path);
        if (back) continue;
        result.complete = false;
        // Listed only while the kept copy still exists aside, so the message can say where to find
        // it.
        if (!f->kept.isEmpty() && present(f->kept)) result.kept << f->path;
    }
    // made_folders is outermost first, so reverse order removes inner folders before their
    // parents. rmdir leaves any folder that is not empty.
    for (auto d = made_folders.rbegin(); d != made_folders.rend(); ++d)
        QDir().rmdir(*d);
    return result;
}

// Streams every entry of zip into staged: the files' paths into names, the folders' into folders.
// False with r's error when an entry cannot be read or written, named as the archive names it.
bool stage_entries(QuaZip& zip, const QString& archive, const QDir& staged, qint64 max_total,
                   QStringList& names, QStringList& folders, UnzipResult& r) {
    const auto failed = [&r](int text, const QString& what) {
        r.error_text = text;
        r.error = what;
        return false;
    };
    const auto why = [](const QString& name, const QIODevice& d) {
        return name + QStringLiteral(": ") + d.errorString();
    };
    qint64 unpacked = 0;
    std::vector<char> buffer(64 * 1024);
    // goToNextFile returns false both at the end and on an error, so the archive's error is
    // checked after the loop.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        const QString relative = entry_path(name);
        const QString path = staged.filePath(relative);
        if (folder_entry(name)) {
            // Folders are only recorded here; they are made after all files are in place.
            folders << relative;
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QuaZipFile entry(&zip);
        QFile out(path);
        if (!entry.open(QIODevice::ReadOnly)) return failed(748, why(name, entry));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return failed(748, why(name, out));
        for (;;) {
            const qint64 n = entry.read(buffer.data(), static_cast<qint64>(buffer.size()));
            if (n < 0) return failed(761, QStringLiteral("%1 (%2)").arg(name).arg(entry.getZipError()));
            if (n == 0) break;
            unpacked += n;
            // Actual bytes are counted as well as declared sizes, so an entry holding more than it
            // declares is still stopped at max_total.
            if (unpacked > max_total)
                return failed(759, QStringLiteral("%1 (%2)").arg(archive).arg(max_total));
            if (out.write(buffer.data(), n) != n) return failed(748, why(name, out));
        }
        entry.close();
        // An error that shows only when the entry is closed counts as a read failure, text 761.
        if (entry.getZipError() != UNZ_OK)
            return failed(761, QStringLiteral("%1 (%2)").arg(name).arg(entry.getZipError()));
        if (!out.flush()) return failed(748, why(name, out));
        out.close();
        names << relative;
    }
    if (zip.getZipError() != UNZ_OK)
        return failed(758, QStringLiteral("%1 (%2)").arg(archive).arg(zip.getZipError()));
    return true;
}

} // namespace

// Nothing in folder is touched until every check has passed and every entry has been fully
// unpacked into staging. A failure after that puts back what it can and reports in restored,
// kept_in and not_put_back whether anything was lost.
UnzipResult unzip_archive(const QString& archive, const QString& folder, qint64 max_total) {
    UnzipResult r;
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip)) {
        r.error_text = 757;
        r.error = QStringLiteral("%1 (%2)").arg(archive).arg(zip.getZipError());
        return r;
    }
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK) {
        r.error_text = 758;
        r.error = QStringLiteral("%1 (%2)").arg(archive).arg(zip.getZipError());
        return r;
    }
    // Two entries for one file would move the file they replace aside twice, and lose it.
    QHash<QString, int> entries_for;
    // Counts are keyed by cleaned path, so "a/b" and "a//b" count as one file named twice.
    for (const QuaZipFileInfo64& info : infos)
        if (!folder_entry(info.name)) ++entries_for[entry_path(info.name)];
    for (const QuaZipFileInfo64& info : infos) {
        // Every offending entry is collected, not just the first, so the user sees them all.
        // Nothing has been written when Refused is returned.
        if (!safe_entry(info.name))
            r.refused << info.name;
        else if (!folder_entry(info.name) && entries_for.value(entry_path(info.name)) > 1)
            r.named_twice << info.name;
    }
    if (!r.refused.isEmpty() || !r.named_twice.isEmpty()) {
        r.kind = UnzipResult::Refused;
        return r;
    }
    // What the entries say they hold; reading never takes more than that.
    quint64 total = 0;
    for (const QuaZipFileInfo64& info : infos) {
        // Each size is capped at max_total + 1 so the running sum cannot wrap. With max_total 100,
        // entries of 60 and 50 reach 110 and fail with 759; a single huge entry adds 101 and fails
        // at once.
        total += std::min<quint64>(info.uncompressedSize, static_cast<quint64>(max_total) + 1);
        if (total > static_cast<quint64>(max_total)) {
            r.error_text = 759;
            r.error = QStringLiteral("%1 (%2)").arg(archive).arg(max_total);
            return r;
        }
    }
    QDir().mkpath(folder);
    const qint64 free = QStorageInfo(folder).bytesAvailable();
    // bytesAvailable is -1 when it cannot be told, and the free-space check is then skipped.
    if (free >= 0 && total > static_cast<quint64>(free)) {
        r.error_text = 760;
        r.error = QStringLiteral("%1 (%2 / %3)").arg(archive).arg(total).arg(free);
        return r;
    }

    // Unpacked beside the files they replace, so that each is renamed into place at the end.
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".unzip-XXXXXX")));
    if (!staging.isValid()) {
        r.error = QStringLiteral("%1: %2").arg(folder, staging.errorString());
        r.restored = true;
        return r;
    }
    const QDir target(folder);
    const QDir staged(staging.path());
    QStringList names, folders;
    if (!stage_entries(zip, archive, staged, max_total, names, folders, r)) {
        r.restored = true; // nothing has moved yet
        return r;
    }

    // The whole archive was read: into place, each file renamed over the one it replaces. What
    // is replaced waits aside until the last file is in place; a move that fails puts it back.
    QTemporaryDir aside(QDir(folder).filePath(QStringLiteral(".replaced-XXXXXX")));
    if (!aside.isValid()) {
        r.error = QStringLiteral("%1: %2").arg(folder, aside.errorString());
        r.restored = true;
        return r;
    }
    std::vector<PlacedFile> placed;
    QStringList made_folders;
    for (const QString& relative : names) {
        PlacedFile f{target.filePath(relative), {}, false};
        QStringList missing; // from the outermost in
        // Walks up to the first folder that exists. For target/a/b/f with neither a nor b present,
        // missing becomes [target/a, target/a/b], so put_back can remove exactly the folders made
        // here.
        for (QString d = QFileInfo(f.path).absolutePath(); !QFileInfo::exists(d);
             d = QFileInfo(d).absolutePath())
            missing.prepend(d);
        made_folders << missing;
        QDir().mkpath(QFileInfo(f.path).absolutePath());
        std::error_code e;
        // symlink_status means a link at the path is itself moved aside, not the file it points
        // to.
        const auto status = std::filesystem::symlink_status(QFile::encodeName(f.path).toStdString(), e);
        // A folder of the name is never moved aside: the move fails on it.
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            const QString kept = aside.filePath(relative);
            QDir().mkpath(QFileInfo(kept).absolutePath());
            // If moving the old file aside fails, e stays set, the new file is not moved in, and
            // the failure path below runs.
            e = move_path(f.path, kept);
            if (!e) f.kept = kept;
        } else {
            // Clears the error symlink_status sets when nothing is at the path.
            e.clear();
        }
        if (!e) e = move_path(staged.filePath(relative), f.path);
        f.moved_in = !e;
        placed.push_back(f);
        if (e) {
            r.error = QStringLiteral("%1: %2").arg(f.path, QString::fromLocal8Bit(e.message()));
            // The failed file is already in placed. If its old file was moved aside but the new
            // one never came in, put_back renames the old one back.
            const PutBack back = put_back(placed, made_folders);
            r.restored = back.complete;
            if (!back.kept.isEmpty()) {
                // The files not put back stay where they wait.
                aside.setAutoRemove(false);
                r.kept_in = QDir::toNativeSeparators(aside.path());
                r.not_put_back = back.kept;
            }
            return r;
        }
    }
    // written is filled only after every file is in place, so a Failed result never lists files as
    // written.
    for (const PlacedFile& f : placed)
        r.written << f.path;
    // Folder entries are made last, including empty ones no file needed.
    for (const QString& relative : folders)
        QDir().mkpath(target.filePath(relative));
    r.kind = UnzipResult::Done;
    return r;
}

bool write_empty_zip(Session& s, const QString& path) {
    // The end record of an archive without entries: its signature and 18 zero bytes.
    QByteArray empty(22, '\0');
    empty.replace(0, 4, QByteArray("PK\x05\x06", 4));
    // On failure the user sees the path and error under the title "Error"; with no prompts service
    // it fails silently.
    const TextWriteResult written = write_bytes_atomic(path, empty);
    if (written.ok) return true;
    if (s.services.prompts)
        s.services.prompts->message(QStringLiteral("%1: %2").arg(path, written.error), Buttons::Ok,
                                    Icon::Exclamation, QStringLiteral("Error"));
    return false;
}

namespace {

// Why packing failed: a message text (0 when what holds the system's words) and what it concerns.
struct PackFault {
    int text = 0;
    QString what;
    // A fault is either a message text, or system words in what with text 0; an empty fault means
    // success.
    bool failed() const { return text != 0 || !what.isEmpty(); }
};

// Adds the file or folder item to the archive as entry name (a folder with all it holds); the
// archive itself and symbolic links are left out.
PackFault add_to_archive(QuaZip& zip, const QFileInfo& item, const QString& name, const QFileInfo& archive) {
    // The comparison with the archive keeps an archive written inside the source folder from being
    // packed into itself.
    if (item.isSymLink() || item == archive) return {};
    if (item.isDir()) {
        QuaZipFile entry(&zip);
        // A folder gets its own entry, ending in '/', before its contents. Its items follow in
        // name order, hidden ones included, and the first failure stops the walk.
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name + u'/', item.filePath())))
            return {0, QStringLiteral("%1: %2").arg(name, entry.errorString())};
        entry.close();
        const QFileInfoList items =
            QDir(item.filePath())
                .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& inner : items)
            if (PackFault e = add_to_archive(zip, inner, name + u'/' + inner.fileName(), archive); e.failed())
                return e;
        return {};
    }
    QFile in(item.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return {0, QStringLiteral("%1: %2").arg(item.filePath(), in.errorString())};
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name, item.filePath())))
        return {0, QStringLiteral("%1: %2").arg(name, entry.errorString())};
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const qint64 n = in.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (n < 0) return {0, QStringLiteral("%1: %2").arg(item.filePath(), in.errorString())};
        if (n == 0) break;
        if (entry.write(buffer.data(), n) != n)
            return {0, QStringLiteral("%1: %2").arg(name, entry.errorString())};
    }
    entry.close();
    // A failure reported only at closing the entry gets text 765 and the zip error code.
    if (entry.getZipError() != ZIP_OK)
        return {765, QStringLiteral("%1 (%2)").arg(name).arg(entry.getZipError())};
    return {};
}

// Packs source into the empty archive: the file or folder itself, or every item of the folder.
PackFault pack_archive(const QString& source, const QString& archive, bool items_of_folder) {
    const QFileInfo from(source);
    // 762 when the source is missing; 763 when the folder's items are wanted but the source is not
    // a folder.
    if (!from.exists()) return {762, source};
    if (items_of_folder && !from.isDir()) return {763, source};
    QuaZip zip(archive);
    zip.setUtf8Enabled(true);
    // mdAdd adds to an existing archive, which is why zip_unzip writes the empty one first.
    if (!zip.open(QuaZip::mdAdd)) return {764, QStringLiteral("%1 (%2)").arg(archive).arg(zip.getZipError())};
    const QFileInfo target(archive);
    PackFault error;
    if (items_of_folder) {
        const QFileInfoList items =
            QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& item : items)
            if (error = add_to_archive(zip, item, item.fileName(), target); error.failed()) break;
    } else {
        error = add_to_archive(zip, from, from.fileName(), target);
    }
    zip.close();
    // A closing error is reported only when nothing failed earlier, so the first cause is the one
    // shown.
    if (!error.failed() && zip.getZipError() != ZIP_OK)
        error = {764, QStringLiteral("%1 (%2)").arg(archive).arg(zip.getZipError())};
    return error;
}

QString with_zip_ending(const QString& name) {
    // The ending is checked in any case: "a.zip" stays as it is, and "data" becomes "data.ZIP".
    return name.endsWith(QStringLiteral(".ZIP"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".ZIP");
}

} // namespace

void zip_unzip(Session& s, const QString& mode, const QString& source, const QString& destination) {
    // An empty source or destination returns at once, without any message.
    if (source.isEmpty() || destination.isEmpty()) return;
    Prompts* p = s.services.prompts;
    const auto failed = [p, &s](int text, const QString& what) {
        if (p)
            p->message(archive_failure_message(s, text, what), Buttons::Ok, Icon::Exclamation,
                       QStringLiteral("error"));
    };
    // The mode is matched in any case: "unzip" and "UNZIP" act the same.
    const QString kind = mode.toUpper();
    QString target = destination;
    if (kind == u"ZIPFILE" || kind == u"ZIPFOLDER") {
        // ZIPFOLDER packs the folder's items without the folder itself; ZIPFILE packs the source
        // as one item.
        target = with_zip_ending(destination);
        if (!write_empty_zip(s, target)) return;
        if (const PackFault f = pack_archive(source, target, kind == u"ZIPFOLDER"); f.failed())
            return failed(f.text, f.what);
    } else if (kind == u"UNZIP") {
        // The archive name gets the ".ZIP" ending, but the destination folder is used as given.
        const UnzipResult r = unzip_archive(with_zip_ending(source), destination);
        if (r.kind == UnzipResult::Refused) {
            QStringList why;
            // Refused paths follow message 985 and names given twice follow 747, one per line.
            if (!r.refused.isEmpty()) why << s.message_text(985) << r.refused;
            if (!r.named_twice.isEmpty()) why << s.message_text(747) << r.named_twice;
            if (p)
                p->message(why.join(QStringLiteral("\r\n")), Buttons::Ok, Icon::Exclamation,
                           QStringLiteral("error"));
            return;
        }
        if (r.kind == UnzipResult::Failed) {
            QString what = r.error;
            // The message adds 805 when everything was put back. Otherwise it adds 806, the folder
            // holding the kept files, and the paths that were not put back.
            if (r.restored)
                what += QStringLiteral("\r\n") + s.message_text(805);
            else if (!r.not_put_back.isEmpty())
                what += QStringLiteral("\r\n") + s.message_text(806) + u' ' + r.kept_in +
                        QStringLiteral("\r\n") + r.not_put_back.join(QStringLiteral(", "));
            return failed(r.error_text, what);
        }
    } else {
        wait_seconds(2);
    }
    // The closing message names target, which for unpacking is the destination folder.
    if (p) p->message(s.message_text(986) + u' ' + QDir::toNativeSeparators(target));
}

Unzip_Dialog::Unzip_Dialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Unzip_Dialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Label1 = new QLabel(this);
    place(Label1, "Label1", 120, 180, 1335, 255);
    Zip_File = new QLineEdit(this);
    place(Zip_File, "Zip_File", 1575, 120, 5055, 315);
    Label2 = new QLabel(this);
    place(Label2, "Label2", 120, 660, 1335, 255);
    Zip_Ordner = new QLineEdit(this);
    place(Zip_Ordner, "Zip_Ordner", 1575, 600, 5055, 315);
    // Both paths are only shown; the user can accept or cancel, not edit them.
    for (QLineEdit* e : {Zip_File, Zip_Ordner})
        e->setReadOnly(true);
    OKButton = new QPushButton(this);
    place(OKButton, "OKButton", 3135, 1140, 1635, 375);
    CancelButton = new QPushButton(this);
    place(CancelButton, "CancelButton", 4995, 1140, 1635, 375);
    OKButton->setDefault(true);
    setFixedSize(twips(6750), twips(1635));
    setWindowTitle(session.caption_text(993));
    Label1->setText(session.caption_text(994));
    Label2->setText(session.caption_text(995));
    OKButton->setText(session.caption_text(609));
    CancelButton->setText(session.caption_text(570));
    connect(OKButton, &QPushButton::clicked, this, &Unzip_Dialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Unzip_Dialog::CancelButton_Click);
}

// A cancelled or empty choice shows message 223 and leaves zip_source empty, so a later zip_unzip
// returns without unpacking.
void Unzip_Dialog::Form_Load() {
    Session& s = session_;
    zip_source.clear();
    std::optional<QString> chosen;
    if (s.services.prompts)
        chosen = s.services.prompts->open_file(
            {QString(), s.services.program_folder, QString(), QStringLiteral("ZIP (*.zip *.ZIP)")});
    if (!chosen || chosen->isEmpty()) {
        if (s.services.prompts) s.services.prompts->message(s.message_text(223));
        return;
    }
    zip_source = *chosen;
    Zip_File->setText(zip_source);
    // The destination is always the update folder, made now so it exists when shown.
    zip_destination = update_folder(s);
    QDir().mkpath(zip_destination);
    Zip_Ordner->setText(QDir::toNativeSeparators(zip_destination + u'/'));
}

void Unzip_Dialog::OKButton_Click() {
    accept();
}

void Unzip_Dialog::CancelButton_Click() {
    reject();
}

void run_unzip(Session& s, const std::function<int(Unzip_Dialog&)>& show) {
    Unzip_Dialog dialog(s);
    dialog.Form_Load();
    // When show is given it replaces exec and supplies the dialog's result.
    const int answer = show ? show(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return;
    zip_unzip(s, QStringLiteral("UNZIP"), dialog.zip_source, dialog.zip_destination);
}

} // namespace velmor
