#pragma once
#include "compare/difference_listing.h"
#include "editing/editing_test_support.h"
#include "frame/cv_list_format.h"
#include "frame/session.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace velmor::test {

// Every character 100 twips wide: the right column starts at character 24.
inline int char_width(const QString& text) {
    return static_cast<int>(text.size()) * 100;
}

// text, then blanks up to character 24, then right.
inline QString col(const QString& text, const QString& right = {}) {
    return text.leftJustified(24, u' ') + right;
}

// What a saved list's footer says about its decoder.
struct ListIdentity {
    int type = 7;
    const char* chip = "ATmega328";
    const char* speed_range = "Generation 2";
    const char* reply = "27";
    const char* line1 = "VM07 Bus";
    const char* stamp = "C 15.März.2021 #12  34";
};

// A saved list as the writer makes it: CV k holds value k % 256 unless values names another,
// then the footer (type 80 and above: the single line "80" after the chip code).
inline QStringList saved_list(int rows, const ListIdentity& id, const std::map<int, QString>& values = {}) {
    QStringList l{QStringLiteral("CV;Wert;Werkswert;Bezeichnung*3")};
    for (int cv = 1; cv <= rows; ++cv) {
        const auto v = values.find(cv);
        l << QStringLiteral("%1;%2;0;CV%1;;;;;;;;;0 - 255;--")
                 .arg(cv)
                 .arg(v == values.end() ? QString::number(cv % 256) : v->second);
    }
    l << QStringLiteral("Ende CV") << QString::fromUtf8(id.line1) << QStringLiteral("Firmware 3")
      << QStringLiteral("Kunde") << QStringLiteral("VM-0815") << QString::fromUtf8(id.stamp)
      << QStringLiteral(" %1 ").arg(id.type) << QString::fromLatin1(id.chip) << QStringLiteral(" 1 ");
    if (id.type < 80)
        l << QString::fromLatin1(id.speed_range) << QString::fromLatin1(id.reply);
    else
        l << QStringLiteral("80");
    l << QStringLiteral(" ") << QStringLiteral("Firmware_Version: 0") << QStringLiteral("Ende FS");
    return l;
}

// A session whose main window holds the data of a decoder matching ListIdentity{}: values
// k % 256 for CVs 1 to 182.
class CompareTest : public ::testing::Test {
  protected:
    CompareTest() {
        fill_editing_texts(s);
        s.services.prompts = &prompts;
        qputenv("VELMOR_USER_FOLDER", dir.path().toLocal8Bit());
        for (int cv = 1; cv <= 182; ++cv)
            s.cv_table.set(cv, 2, QString::number(cv % 256));
        s.link.decoder_type = 7;
        s.link.current_type_reply = QStringLiteral("27");
        DecoderIdentity& id = s.identity;
        id.chip_is_328 = true;
        id.chip_code = 1;
        id.speed_range_text = QStringLiteral("Generation 2");
        id.identity_line1 = QStringLiteral("VM07 Bus");
        id.identity_line2 = QStringLiteral("Firmware 3");
        id.identity_line3 = QStringLiteral("Kunde");
        id.identity_line4 = QStringLiteral("VM-0815");
        id.stamp_letter = QStringLiteral("C");
        id.stamp_day_text = QStringLiteral("15");
        id.stamp_month_name = QStringLiteral("März");
        id.stamp_year = 2021;
        id.stamp_serial_digit1 = 1;
        id.stamp_serial_digit2 = 2;
        id.stamp_serial = QStringLiteral("34");
    }
    ~CompareTest() override {
        qunsetenv("VELMOR_USER_FOLDER");
        EXPECT_TRUE(prompts.all_answered()) << "a scripted answer was not used";
    }
    QString write(const QString& name, const QStringList& lines) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(write_text_lines(path, lines).ok);
        return path;
    }
    TextWidth width = char_width;
    QTemporaryDir dir;
    Session s;
    ScriptedPrompts prompts;
};

} // namespace velmor::test
