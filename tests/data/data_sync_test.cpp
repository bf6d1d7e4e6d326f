#include "data_files.h"
#include "generate.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmor;

// data/ is committed: it must be exactly what the generator makes from data-src/
// (run the build target regenerate-data after changing a source).
TEST(DataSync, CommittedDataFilesAreWhatTheSourcesMake) {
    const datagen::Generated generated =
        datagen::generate_all(datatest::source_dir() + QStringLiteral("/data-src"));
    ASSERT_TRUE(generated.errors.isEmpty()) << qPrintable(generated.errors.join(u'\n'));
    ASSERT_FALSE(generated.files.empty());
    for (const datagen::DataFile& f : generated.files) {
        QFile committed(datatest::source_dir() + QStringLiteral("/data/") + f.name);
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly)) << qPrintable(f.name) << " is not in data/";
        EXPECT_TRUE(committed.readAll() == f.bytes)
            << qPrintable(f.name) << " is out of date: run regenerate-data";
    }
}
