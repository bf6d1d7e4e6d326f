#pragma once
#include "editing/editing_test_support.h"
#include "frame/session.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor::test {

// The text of a PDF, one string per line with runs of blanks made one (pdftotext -layout).
inline QStringList pdf_lines(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000)) return {QStringLiteral("<pdftotext failed>")};
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (QString& l : lines)
        l = l.simplified();
    lines.removeAll(QString());
    return lines;
}

// A session with a program folder, scripted prompts and every print job going to a PDF file.
class HelpTest : public ::testing::Test {
  protected:
    HelpTest() {
        fill_editing_texts(s);
        s.services.prompts = &prompts;
        s.services.program_folder = dir.path();
        pdf = dir.path() + QStringLiteral("/printed.pdf");
        qputenv("VELMOR_PRINT_PDF", pdf.toLocal8Bit());
    }
    ~HelpTest() override {
        qunsetenv("VELMOR_PRINT_PDF");
        EXPECT_TRUE(prompts.all_answered()) << "a scripted answer was not used";
    }
    void write_file(const QString& name, const QStringList& lines) {
        ASSERT_TRUE(write_text_lines(dir.filePath(name), lines).ok);
    }
    bool printed() const { return QFile::exists(pdf); }
    QStringList printed_lines() const { return pdf_lines(pdf); }

    QTemporaryDir dir;
    Session s;
    ScriptedPrompts prompts;
    QString pdf;
};

} // namespace velmor::test
