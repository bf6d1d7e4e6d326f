/*
 * Checks that the required-files list names exactly the speed and brake preset files the program
 * can open, and that every listed file is shipped and reads with plausible values. Both name lists
 * are sorted, so the comparison ignores order. The list is found through VELMOR_SOURCE_DIR and the
 * presets through VELMOR_DATA_DIR.
 */
#include "dialogs/bremsen.h"
#include "dialogs/pre_fahrstufen.h"
#include "dialogs/speed_lists.h"

#include "frame/session.h"
#include "platform/text_file.h"

#include <QFile>
#include <gtest/gtest.h>

namespace velmor {
namespace {

QStringList program_preset_names() {
    QStringList names;
    for (const DrivePreset& d : kDrivePresets) {
        names << kSpeedFolder + u'/' + QString::fromLatin1(d.speed_list);
        names << kBrakeFolder + u'/' + QString::fromLatin1(d.brake_list);
    }
    for (int kind = 1; kind <= 5; ++kind)
        names << kSpeedFolder + u'/' + speed_preset_file(kind);
    for (const QString& name : brake_dialog_preset_lists())
        names << kBrakeFolder + u'/' + name;
    // Several drive presets may name the same list, while the file names each once, so duplicates
    // must go before the comparison.
    names.removeDuplicates();
    names.sort();
    return names;
}

QStringList listed_names() {
    QStringList names;
    const QString path =
        qEnvironmentVariable("VELMOR_SOURCE_DIR") + QStringLiteral("/data-src/presets/required-files.txt");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#')) names << line.trimmed();
    names.sort();
    return names;
}

TEST(PresetData, TheListNamesExactlyThePresetsTheProgramOpens) {
    EXPECT_EQ(listed_names(), program_preset_names());
}

TEST(PresetData, EveryPresetIsShippedAndReads) {
    const QString data = qEnvironmentVariable("VELMOR_DATA_DIR");
    for (const QString& name : listed_names()) {
        SCOPED_TRACE(name.toStdString());
        const TextReadResult file = read_text_lines(find_file_ci(data, name));
        ASSERT_TRUE(file.ok);
        // Two-value presets are read as a pair rather than as a 28-entry list, so they skip the
        // list checks below.
        if (name.endsWith(QStringLiteral("_CV2_CV5.fcr"))) {
            const auto pair = read_speed_preset(file.lines);
            ASSERT_TRUE(pair);
            EXPECT_TRUE(speed_pair_valid(pair->first, pair->second));
            continue;
        }
        const bool speed = name.endsWith(QStringLiteral(".fcr"));
        const ListRead read = read_list(speed ? ListKind::Speed : ListKind::Brake, file.lines);
        EXPECT_FALSE(read.bad_line);
        ASSERT_EQ(read.entries.size(), speed ? 28u : 4u);
        for (std::size_t i = 0; i < read.entries.size(); ++i) {
            const ListEntry& e = read.entries[i];
            if (speed) {
                // Entries run from CV97 down: i = 0 is CV97 and i = 27 is CV70.
                EXPECT_EQ(e.cv, 97 - static_cast<int>(i));
                EXPECT_GE(e.value, 3);
                EXPECT_LE(e.value, 168);
                if (i > 0) {
                    EXPECT_GE(e.value, read.entries[i - 1].value);
                }
            } else {
                // Each brake value must be accepted by every brake field with the same CV, checked
                // against a default session.
                const Session session;
                for (const BrakeField& f : kBrakeFields)
                    if (f.cv == e.cv) {
                        EXPECT_FALSE(brake_field_refusal(session, f, QString::number(e.value))) << e.cv;
                    }
            }
        }
    }
}

} // namespace
} // namespace velmor
