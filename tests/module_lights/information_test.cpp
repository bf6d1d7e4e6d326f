// The module information: which lines the stored values give, and the window for type 80 only.
#include "module_lights/information.h"

#include "editing/editing_test_support.h"
#include "frame/session.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace velmor;

namespace {

// Captions render as "c" and their number, so an expected line such as "c938" names caption 938.
QString caption(int n) {
    return QStringLiteral("c%1").arg(n);
}

// The lines as "text" or "text=value", joined by " | ".
QString shown(const char* cv100, const char* cv39, const char* cv98, const char* cv96) {
    CvTable t;
    t.set(100, 2, QString::fromLatin1(cv100));
    t.set(39, 2, QString::fromLatin1(cv39));
    t.set(98, 2, QString::fromLatin1(cv98));
    t.set(96, 2, QString::fromLatin1(cv96));
    QStringList out;
    // Lines with a value show as "text=value", and lines without one as the caption alone.
    for (const InformationLine& l : information_lines(t, caption))
        out << (l.value ? l.text + u'=' + *l.value : l.text);
    return out.join(QStringLiteral(" | "));
}

// CV100 of 0, empty or not a number gives only the CV100 line. CV39 written " 2" or "02" is shown
// but adds no caption, unlike "2", which adds c945.
TEST(InformationLines, SettingsInWords) {
    struct Case {
        const char *cv100, *cv39, *cv98, *cv96, *lines;
    } cases[] = {
        {"34", "2", "32", "2", "CV100:=34 | c938 | c942 | CV39=2 | c945 | CV98=32 | c948 | c951"},
        {"24", "3", "0", "0", "CV100:=24 | c941 | CV39=3 | c946 | CV98=0"},
        {"128", "4", "0", "0", "CV100:=128 | c944 | CV39=4 | c947 | CV98=0"},
        {"97", "2", "96", "0", "CV100:=97 | c937 | c942 | c943 | CV39=2 | c945 | CV98=96 | c949"},
        {"4", "2", "0", "31", "CV100:=4 | c939 | CV39=2 | c945 | CV98=0 | c952"},
        {"64", "2", "0", "31", "CV100:=64 | c943 | CV39=2 | c945 | CV98=0"},
        {"27", "2", "0", "31", "CV100:=27 | c941 | CV39=2 | c945 | CV98=0 | c954"},
        {"1", " 2", "0", "0", "CV100:=1 | c937 | CV39= 2 | CV98=0"},
        {"1", "02", "x", "", "CV100:=1 | c937 | CV39=02 | CV98=x"},
        {"0", "2", "32", "1", "CV100:=0"},
        {"", "2", "32", "1", "CV100:="},
        {"abc", "2", "32", "1", "CV100:=abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.cv100, c.cv39, c.cv98, c.cv96), QString::fromLatin1(c.lines))
            << c.cv100 << " " << c.cv39 << " " << c.cv98 << " " << c.cv96;
}

TEST(InformationWindow, OnlyForTheModuleOfType80) {
    Session s;
    test::fill_editing_texts(s);
    s.cv_table.set(100, 2, QStringLiteral("34"));
    s.cv_table.set(39, 2, QStringLiteral("2"));
    // Type 81, the base type 7 and -1 all give no window.
    for (const int type : {81, 7, -1}) {
        s.link.decoder_type = type;
        EXPECT_EQ(Information::load(s), nullptr) << type;
    }
    s.link.decoder_type = 80;
    const auto window = Information::load(s);
    ASSERT_NE(window, nullptr);
    auto* info = static_cast<Information*>(window.get());
    // With the editing texts filled, the title reads as caption 384. There are six caption labels,
    // and the three value fields show CV100 and CV39 read-only.
    EXPECT_EQ(info->windowTitle(), QStringLiteral("c384"));
    ASSERT_EQ(info->lblCV100.size(), 6u);
    EXPECT_EQ(info->lblCV100[1]->text(), QStringLiteral("c938"));
    ASSERT_EQ(info->txtCV100.size(), 3u);
    EXPECT_EQ(info->txtCV100[0]->text(), QStringLiteral("34"));
    EXPECT_EQ(info->txtCV100[1]->text(), QStringLiteral("2"));
    EXPECT_TRUE(info->txtCV100[1]->isReadOnly());
}

} // namespace
