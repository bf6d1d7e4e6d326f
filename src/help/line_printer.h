#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPrinter;

namespace velmor {

struct Session;

// A printer used like a line printer: each print() is one line (CR LF inside a text starts new
// lines, TABs go to the next tab stop), a page break when the page is full, and the document
// ended or aborted by its owner. $VELMOR_PRINT_PDF names a PDF file that takes every job instead
// of a printer.
class LinePrinter {
  public:
    explicit LinePrinter(const QFont& font = QFont());
    ~LinePrinter();
    LinePrinter(const LinePrinter&) = delete;
    LinePrinter& operator=(const LinePrinter&) = delete;

    QPrinter& printer() { return *printer_; }
    // True when $VELMOR_PRINT_PDF takes the job: nothing is asked, an earlier file is replaced.
    bool prints_to_named_file() const { return to_named_file_; }
    // Starts the document; false when the printer refused it.
    bool begin();
    void print(const QString& text);
    // Sends the document to the printer; false when that failed.
    bool end_doc();
    void abort_doc();

  private:
    void new_line();
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    int y_ = 0;
    int line_height_ = 0;
    bool to_named_file_ = false;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// One whole print job: the print dialog (unless with_dialog is false: the default printer, or the
// job goes to $VELMOR_PRINT_PDF), then the lines, then the end of the document. A cancelled dialog
// prints nothing; a failure aborts the job, so nothing is left open either way.
PrintOutcome print_lines(Session& s, const QStringList& lines, bool with_dialog = true,
                         const QFont& font = QFont());

// The same, with message text 229 shown when printing failed.
PrintOutcome print_lines_or_report(Session& s, const QStringList& lines, bool with_dialog = true,
                                   const QFont& font = QFont());

} // namespace velmor
