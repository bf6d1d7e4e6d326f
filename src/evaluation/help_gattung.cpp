/*
 * Draws a fixed example of the class evaluation grid as a picture and shows it beside a help text
 * read from a file. class_grid_picture sizes everything from the application font and the
 * session's captions, then paints, top to bottom, the slot row, the grid and a red arrow from the
 * first slot to the marked column heading. Help_Gattung01 puts that picture in a label on the left
 * and a read-only text pane on the right, and fills the pane from read_help_file.
 */
#include "help_gattung.h"

#include "frame/session.h"
#include "help/help_files.h"
#include "platform/prompts.h"
#include "receiver_grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace velmor {

QPixmap class_grid_picture(const Session& s) {
    // kChosenColumn is the one column whose heading gets the chosen colour and that the arrow
    // points at; kSlotWidth is the horizontal step between the eight slot boxes.
    constexpr int kColumns = 6, kChosenColumn = 3, kMargin = 10, kRowHeight = 28, kSlotWidth = 56;
    // The slots CV101 to CV108 and the cells of the first columns (rows 1 to 8).
    const char* const slot_values[] = {"2", "14", "", "5", "10", "2", "0", "0"};
    // Example texts for the data cells, one entry per row and column; cell_rect's row 0 and column
    // 0 are headings, so a data cell (row, column) reads cells[row - 1][column - 1].
    const char* const cells[kFunctionRows][kColumns] = {
        {"1", "0", "0", "0", "0", "0"}, {"X", "X", "X", "X", "X", "X"}, {"0", "0", "1", "0", "0", "0"},
        {"X", "X", "X", "X", "X", "X"}, {"0", "1", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0", "0"},
        {"0", "0", "7", "0", "0", "4"}, {"0", "0", "0", "0", "0", "0"}};

    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const GridTexts t = grid_texts(EvaluationKind::Class);
    QStringList rows;
    // The caption column starts at 150 px and widens to the widest row caption plus 16 px of
    // padding.
    int row_width = 150;
    for (int r = 1; r <= kFunctionRows; ++r) {
        rows << s.caption_text(t.rows + r - 1);
        row_width = std::max(row_width, fm.horizontalAdvance(rows.last()) + 16);
    }
    // All data columns share one width: the heading text of column 16 plus 16 px, but never less
    // than 80 px.
    const int column_width =
        std::max(80, fm.horizontalAdvance(column_header(EvaluationKind::Class, 16)) + 16);
    const int line = fm.height();
    // Rows stack from the top: heading line, 6 px, CV labels, 2 px, 24 px boxes, 10 px, grid
    // heading, 6 px, grid. With a line height of 16 this gives slots_top 32, boxes_top 50,
    // grid_heading_top 84 and grid_top 106.
    const int slots_top = kMargin + line + 6;
    const int boxes_top = slots_top + line + 2;
    const int grid_heading_top = boxes_top + 24 + 10;
    const int grid_top = grid_heading_top + line + 6;
    // The picture is as wide as the widest of the grid, the eight slots and the two heading texts,
    // each with a margin on both sides, so none of them is clipped.
    const int width =
        std::max({2 * kMargin + row_width + kColumns * column_width, 2 * kMargin + 8 * kSlotWidth,
                  2 * kMargin + fm.horizontalAdvance(s.caption_text(t.heading_slots)),
                  2 * kMargin + fm.horizontalAdvance(s.caption_text(t.heading_grid))});
    // The grid has one heading row above its kFunctionRows rows.
    const int height = grid_top + (kFunctionRows + 1) * kRowHeight + kMargin;

    QPixmap picture(width, height);
    // Filled with the window colour so the picture blends into the dialog around it.
    picture.fill(QApplication::palette().color(QPalette::Window));
    QPainter p(&picture);
    p.setFont(font);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    const QColor rule(160, 160, 160);
    p.setPen(text);
    p.drawText(QRect(kMargin, kMargin, width, line), Qt::AlignLeft | Qt::AlignVCenter,
               s.caption_text(t.heading_slots));
    for (int k = 0; k < 8; ++k) {
        const int x = kMargin + k * kSlotWidth;
        p.setPen(text);
        p.drawText(QRect(x, slots_top, kSlotWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("CV%1").arg(101 + k));
        const QRect box(x, boxes_top, kSlotWidth - 8, 24);
        p.fillRect(box, Qt::white);
        p.setPen(rule);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(text);
        // 16 px on the right of the box are left free for the drop-down triangle drawn next.
        p.drawText(box.adjusted(4, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QLatin1String(slot_values[k]));
        // The drop-down mark.
        const QPointF c(box.right() - 8, box.center().y() + 1);
        // The brush fills the triangle and is reset at once, so the later drawRect calls draw
        // outlines only.
        p.setBrush(text);
        p.drawPolygon(QPolygonF({c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 2)}));
        p.setBrush(Qt::NoBrush);
    }
    p.drawText(QRect(kMargin, grid_heading_top, width, line), Qt::AlignLeft | Qt::AlignVCenter,
               s.caption_text(t.heading_grid));

    const auto cell_rect = [&](int row, int column) { // row 0: headings, column 0: row captions
        const int x = column == 0 ? kMargin : kMargin + row_width + (column - 1) * column_width;
        return QRect(x, grid_top + row * kRowHeight, column == 0 ? row_width : column_width, kRowHeight);
    };
    const QColor heading = QApplication::palette().color(QPalette::Button);
    for (int row = 0; row <= kFunctionRows; ++row)
        for (int column = 0; column <= kColumns; ++column) {
            const QRect r = cell_rect(row, column);
            const bool chosen = row == 0 && column == kChosenColumn;
            // Only the chosen column's heading gets chosen_heading_colour; the other headings and
            // the row captions take the button colour, and data cells are white.
            p.fillRect(r, chosen                    ? chosen_heading_colour()
                          : row == 0 || column == 0 ? heading
                                                    : QColor(Qt::white));
            p.setPen(rule);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(text);
            // Headings are centred, row captions left-aligned with a 6 px inset, and cell values
            // right-aligned with an 8 px inset.
            if (row == 0 && column > 0)
                p.drawText(r, Qt::AlignCenter, column_header(EvaluationKind::Class, column));
            else if (column == 0 && row > 0)
                p.drawText(r.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, rows[row - 1]);
            else if (row > 0)
                p.drawText(r.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
                           QLatin1String(cells[row - 1][column - 1]));
        }

    // The arrow from the first slot to the heading of its class.
    const QPointF from(kMargin + 20, boxes_top + 24 + 2);
    // The arrow runs from 20 px into the first slot box, 2 px below it, to 2 px above the centre
    // of the chosen heading.
    const QRect target = cell_rect(0, kChosenColumn);
    const QPointF to(target.center().x(), target.top() - 2);
    // Antialiasing is switched on only now, so it affects just the arrow and not the grid lines
    // drawn before.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 2.5));
    p.drawLine(from, to);
    // Each arrow wing is a 12 px stroke going back from the tip, turned 0.45 rad to either side of
    // the shaft's direction.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const auto wing = [&](double turn) {
        return to - QPointF(12 * std::cos(angle + turn), 12 * std::sin(angle + turn));
    };
    p.drawLine(to, wing(0.45));
    p.drawLine(to, wing(-0.45));
    return picture;
}

// The pixmap is built once here; it does not follow later changes of font or captions.
Help_Gattung01::Help_Gattung01(Session& s, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Help_Gattung01"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(s.caption_text(916));
    auto* layout = new QHBoxLayout(this);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(class_grid_picture(s));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // NoWrap together with the fixed width makes long help lines scroll sideways instead of
    // wrapping.
    Text1->setFixedWidth(377);
    Text1->setMinimumHeight(498);
    layout->addWidget(Text1);

    // A file that is missing or cannot be read is named; the window opens all the same.
    const HelpFileRead read = read_help_file(s, kClassHelpFile);
    // Without a prompts service a failed read is silent. The early return skips setPlainText, so
    // the text pane stays empty.
    if (!read.ok) {
        if (s.services.prompts)
            s.services.prompts->message(s.message_text(1) + u' ' + kClassHelpFile + u' ' + s.message_text(2));
        return;
    }
    QString text;
    // Each line, the last one included, gets a trailing newline.
    for (const QString& line : read.lines)
        text += line + u'\n';
    Text1->setPlainText(text);
}

} // namespace velmor
