// velmor-datagen: makes the data files the program reads (data/) from their UTF-8 sources
// (data-src/). With --check it only compares and names the files that differ.
#include "generate.h"

#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace velmor;

namespace {

void print(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Gives an empty array when the file cannot be opened, so an unreadable existing file compares as
// different and gets rewritten.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // removeAll strips every copy of --check wherever it stands, so only the two folder paths are
    // left to count.
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    if (args.size() != 2) {
        print(QStringLiteral("usage: velmor-datagen [--check] <data-src folder> <data folder>"));
        return 2;
    }
    const QString out_dir = args[1];
    const datagen::Generated generated = datagen::generate_all(args[0]);
    for (const QString& note : generated.skipped)
        print(QStringLiteral("skipped: ") + note);
    // Any source error ends the run before the first file is compared or written, so data/ is not
    // touched.
    if (!generated.errors.isEmpty()) {
        for (const QString& error : generated.errors)
            print(QStringLiteral("error: ") + error);
        print(QStringLiteral("nothing written"));
        return 1;
    }
    int differing = 0;
    for (const datagen::DataFile& f : generated.files) {
        const QString path = QDir(out_dir).filePath(f.name);
        // Files whose bytes already match are skipped, so a repeated run writes nothing.
        if (QFile::exists(path) && file_bytes(path) == f.bytes) continue;
        if (check) {
            print(QStringLiteral("out of date: ") + f.name);
            ++differing;
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        const TextWriteResult written = write_bytes_atomic(path, f.bytes);
        if (!written.ok) {
            // The first failed write ends the run with 1; files written before it stay written.
            print(QStringLiteral("error: %1: %2").arg(path, written.error));
            return 1;
        }
        print(QStringLiteral("written: ") + f.name);
    }
    // Only --check can raise differing, so exit 1 here means at least one file is out of date.
    return differing == 0 ? 0 : 1;
}
