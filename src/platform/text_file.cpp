/*
 * Reads and writes the program's Windows-1252 text files and resolves file names whatever their
 * case. Reading decodes the whole file and splits it into lines. Writing ends every line with CR
 * LF and passes the bytes to write_bytes_atomic, which the settings store also uses. That function
 * fills a temporary file beside the target, syncs it, gives it the target's permissions and
 * renames it over the target.
 */
#include "text_file.h"

#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmor {

// "a\r\nb" gives [a, b], and "a\r\n" gives only [a]. "a\n\nb" gives [a, "", b], and empty text
// gives no lines.
QStringList split_lines(const QString& text) {
    QStringList lines;
    QString current;
    bool pending = false; // characters since the last line end
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            pending = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            current.append(c);
            pending = true;
        }
    }
    if (pending) lines.append(current);
    return lines;
}

TextReadResult read_text_lines(const QString& path) {
    TextReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.lines = split_lines(decode_cp1252(bytes));
    // An empty file counts as ended, since it has no cut line.
    r.last_line_ended = bytes.isEmpty() || bytes.endsWith('\r') || bytes.endsWith('\n');
    r.ok = true;
    return r;
}

TextWriteResult write_bytes_atomic(const QString& path, const QByteArray& bytes) {
    // Written to a temporary beside the target, checked byte for byte, synced and renamed over
    // it. (QSaveFile was seen to report success after a short write.)
    TextWriteResult r;
    const QFileInfo target(path);
    QByteArray tmpl = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                        QStringLiteral(".XXXXXX"));
    // mkstemp fills in XXXXXX and creates the hidden temporary in the target's own folder, so the
    // final rename stays within one file system.
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    // Closes and removes the temporary and records error e. It serves every failure between
    // creating the temporary and closing it.
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(tmpl.constData());
        r.error = QString::fromLocal8Bit(std::strerror(e));
        return r;
    };
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            // An interrupted write is retried, and a short write continues from done.
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(EIO);
        done += n;
    }
    // The sync comes before the rename, so a failure to reach the disk leaves the old file in
    // place.
    if (::fsync(fd) != 0) return fail(errno);
    // Keep the permissions of the file being replaced; new files get the usual ones.
    struct stat st {};
    const QByteArray dest = QFile::encodeName(target.absoluteFilePath());
    if (::stat(dest.constData(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // umask can only be read by setting it, so it is restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmpl.constData());
        r.error = QString::fromLocal8Bit(std::strerror(e));
        return r;
    }
    // The rename replaces the target in one step. On failure the temporary is removed and the
    // target is left untouched.
    if (::rename(tmpl.constData(), dest.constData()) != 0) {
        const int e = errno;
        ::unlink(tmpl.constData());
        r.error = QString::fromLocal8Bit(std::strerror(e));
        return r;
    }
    r.ok = true;
    return r;
}

void fail_writes_beyond_size_limit() {
    // With SIGXFSZ ignored, a write past the limit returns an error (EFBIG) to the write loop
    // instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

TextWriteResult write_text_lines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode_cp1252(line);
        bytes += "\r\n";
    }
    return write_bytes_atomic(path, bytes);
}

// Each part is tried first as given, then matched against the folder's entries ignoring case. For
// example, lists\BUS.vmr below a folder holding Lists/bus.VMR resolves to that real path. Once a
// part matches nothing, folder plus the '/'-joined parts is returned.
QString find_file_ci(const QString& folder, const QString& relative) {
    QString rel = relative;
    rel.replace(u'\\', u'/');
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    QString current = folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString exact = current + u'/' + parts[i];
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString hit;
        for (const QString& e : entries) {
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                hit = e;
                break;
            }
        }
        if (hit.isEmpty()) return folder + u'/' + parts.join(u'/');
        current = current + u'/' + hit;
    }
    return current;
}

} // namespace velmor
