/*
 * Prints text like a line printer, in a fixed-pitch font. Each line moves down one line height,
 * and a new page starts when the next line would not fit. A LinePrinter must be begun before print
 * does anything, and its owner ends or aborts the document; the destructor aborts one still open.
 * print_lines runs one whole job in that order: the optional dialog, begin, one print per text,
 * then end_doc. print_lines_or_report adds message 229 on failure.
 */
#include "line_printer.h"

#include "frame/session.h"
#include "platform/prompts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace velmor {

namespace {
constexpr int kTabColumns = 8;

QString expand_tabs(const QString& line) {
    QString out;
    for (const QChar c : line) {
        if (c == u'\t')
            out += QString(kTabColumns - out.size() % kTabColumns, u' ');
        else
            out += c;
    }
    return out;
}
} // namespace

LinePrinter::LinePrinter(const QFont& font) : printer_(std::make_unique<QPrinter>()), font_(font) {
    // The redirect is fixed when the printer is made, so prints_to_named_file can be asked before
    // begin.
    const QString pdf = qEnvironmentVariable("VELMOR_PRINT_PDF");
    if (!pdf.isEmpty()) {
        to_named_file_ = true;
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdf);
    }
}

LinePrinter::~LinePrinter() {
    if (painter_ && painter_->isActive()) abort_doc();
}

bool LinePrinter::begin() {
    // Each begin gets a fresh painter, so print stays inactive after a failed begin.
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) return false;
    // Tabs line up only with a fixed pitch, as on the line printers the lists were made for.
    QFont f = font_;
    f.setStyleHint(QFont::TypeWriter);
    f.setFamily(QStringLiteral("Monospace"));
    painter_->setFont(f);
    // Measured against the printer device, so the line height is in the same units as the page
    // viewport.
    line_height_ = QFontMetrics(f, printer_.get()).lineSpacing();
    y_ = 0;
    return true;
}

void LinePrinter::new_line() {
    y_ += line_height_;
    // Breaks when the next line's bottom would pass the page. With a height of 100 and lines of
    // 30, lines sit at 0, 30 and 60, and the fourth starts a new page.
    if (y_ + line_height_ > painter_->viewport().height()) {
        printer_->newPage();
        y_ = 0;
    }
}

void LinePrinter::print(const QString& text) {
    if (!painter_ || !painter_->isActive()) return;
    QString t = text;
    // CR LF is replaced first so it counts as one break, then any lone CR becomes LF. A trailing
    // break yields an empty last line, which still advances.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& line : t.split(u'\n')) {
        const QString shown = expand_tabs(line);
        // Blank or whitespace-only lines draw nothing but still take their line.
        if (!shown.trimmed().isEmpty())
            painter_->drawText(0, y_ + QFontMetrics(painter_->font(), printer_.get()).ascent(), shown);
        new_line();
    }
}

bool LinePrinter::end_doc() {
    if (!painter_) return false;
    return painter_->end();
}

void LinePrinter::abort_doc() {
    printer_->abort();
    if (painter_ && painter_->isActive()) painter_->end();
}

PrintOutcome print_lines(Session& s, const QStringList& lines, bool with_dialog, const QFont& font) {
    LinePrinter p(font);
    // The dialog is skipped for the PDF file. With a dialog wanted but no prompts service, the job
    // counts as Cancelled and nothing is begun.
    if (with_dialog && !p.prints_to_named_file() &&
        (!s.services.prompts || !s.services.prompts->print_dialog(p.printer())))
        return PrintOutcome::Cancelled;
    if (!p.begin()) {
        p.abort_doc();
        return PrintOutcome::Failed;
    }
    for (const QString& line : lines)
        p.print(line);
    return p.end_doc() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

PrintOutcome print_lines_or_report(Session& s, const QStringList& lines, bool with_dialog,
                                   const QFont& font) {
    const PrintOutcome outcome = print_lines(s, lines, with_dialog, font);
    if (outcome == PrintOutcome::Failed && s.services.prompts)
        s.services.prompts->message(s.message_text(229));
    return outcome;
}

} // namespace velmor
