/*
 * A dialog with one grid for marking receiver numbers, in two kinds. GF has 16 number rows and the
 * other kind has 32; each is followed by a separator row and eight function rows, over 16 columns.
 * The window, frame, label and button texts come from caption numbers chosen by kind. A
 * double-click writes the kind's mark through combined_double_click, and the mark and clear
 * buttons write into the current cell. Cancel sets the session's dialog_cancelled flag and
 * rejects, and cells are read back one-based through cell.
 */
#include "combined_grids.h"

#include "frame/form_geometry.h"
#include "frame/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor {

namespace {
struct CombinedTexts {
    // window, line1 and line2 each also use the next caption number, as the second half of one
    // text.
    int window, frame, line1, line2, mark, clear, cancel;
};

CombinedTexts combined_texts(CombinedKind kind) {
    if (kind == CombinedKind::GF) return {360, 362, 363, 365, 367, 368, 369};
    return {372, 376, 374, 377, 379, 380, 381};
}

constexpr int kColumns = 16;
constexpr int kFunctionRows = 8;
} // namespace

int combined_number_rows(CombinedKind kind) {
    return kind == CombinedKind::GF ? 16 : 32;
}

std::optional<QString> combined_double_click(CombinedKind kind, int r, int c, const QString& not_allowed) {
    // The GF kind marks any cell with nine spaces and an X, separator and function rows included,
    // without checking r or c.
    if (kind == CombinedKind::GF) return QString(9, u' ') + u'X';
    // For the other kind, only rows 1..32, the number rows, are marked; the separator and function
    // rows return nullopt and stay unchanged.
    if (r < 1 || r > 32 || c < 1 || c > kColumns) return std::nullopt;
    // For example, row 2, column 3 gives 16 + 3 = 19, shown as "    # 19". Row 32, column 16 gives
    // 512, which gets the not-allowed text with "!" instead.
    const int number = (r - 1) * 16 + c;
    if (number == 512) return not_allowed + u'!';
    return QStringLiteral("    # ") + QString::number(number);
}

CombinedReceiver::CombinedReceiver(Session& session, CombinedKind kind, QWidget* parent)
    : QDialog(parent), s_(session), kind_(kind) {
    setObjectName(kind == CombinedKind::GF ? QStringLiteral("GF_Receiver") : QStringLiteral("GPF_Receiver"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const Session& s = s_;
    const CombinedTexts t = combined_texts(kind);
    const int numbers = combined_number_rows(kind);
    auto* layout = new QVBoxLayout(this);
    // The rows are the number rows, one separator and eight function rows: 25 for GF and 41 for
    // the other kind.
    Grid1 = new QTableWidget(numbers + 1 + kFunctionRows, kColumns, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->verticalHeader()->setFixedWidth(twips(2500));
    Grid1->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->horizontalHeader()->setDefaultSectionSize(twips(1350));
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QStringList rows;
    for (int r = 1; r <= numbers; ++r)
        rows << s.caption_text(958) + QStringLiteral(" # ") + QString::number(r - 1);
    rows << QString(16, u'-');
    for (int k = 0; k < kFunctionRows; ++k)
        rows << s.caption_text(959 + k);
    Grid1->setVerticalHeaderLabels(rows);
    QStringList columns;
    for (int c = 1; c <= kColumns; ++c)
        columns << s.caption_text(967) + u' ' + QString::number(c - 1);
    Grid1->setHorizontalHeaderLabels(columns);
    // Every cell gets an item up front, so cell, set_current and the double-click always find one.
    // The items are selectable but cannot be edited.
    for (int r = 0; r < Grid1->rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(r, c, item);
        }
    // The minimum size shows the row header, nine columns and 17 rows; the rest scrolls.
    Grid1->setMinimumSize(twips(2500) + 9 * twips(1350), 17 * Grid1->verticalHeader()->defaultSectionSize());
    layout->addWidget(Grid1);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame = new QVBoxLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(Frame1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        frame->addWidget(Label1[i]);
    }
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(Frame1);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Command2 = button("Command2");
    Command1 = button("Command1");
    Command3 = button("Command3");
    // Clear at the left, Cancel at the right, mark between them; all three alike.
    for (QPushButton* b : {Command2, Command1, Command3})
        buttons->addWidget(b, 1);
    frame->addLayout(buttons);
    layout->addWidget(Frame1);

    setWindowTitle(s.caption_text(t.window) + s.caption_text(t.window + 1));
    Frame1->setTitle(s.caption_text(t.frame));
    Label1[0]->setText(s.caption_text(t.line1) + s.caption_text(t.line1 + 1));
    Label1[1]->setText(s.caption_text(t.line2) + s.caption_text(t.line2 + 1));
    Command1->setText(s.caption_text(t.mark));
    Command2->setText(s.caption_text(t.clear));
    Command3->setText(s.caption_text(t.cancel));
    // Setting a current cell at the start lets the mark and clear buttons work before any cell is
    // clicked.
    Grid1->setCurrentCell(0, 0);

    connect(Grid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int col) { Grid1_DblClick(row + 1, col + 1); });
    connect(Command1, &QPushButton::clicked, this, &CombinedReceiver::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CombinedReceiver::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &CombinedReceiver::Command3_Click);
}

QString CombinedReceiver::cell(int r, int c) const {
    const QTableWidgetItem* item = Grid1->item(r - 1, c - 1);
    // A position outside the grid has no item and reads as empty text.
    return item ? item->text() : QString();
}

void CombinedReceiver::set_current(const QString& text) {
    // With no current item, nothing is written.
    if (QTableWidgetItem* item = Grid1->currentItem()) item->setText(text);
}

void CombinedReceiver::Grid1_DblClick(int r, int c) {
    const auto text = combined_double_click(kind_, r, c, s_.caption_text(968));
    if (!text) return;
    if (QTableWidgetItem* item = Grid1->item(r - 1, c - 1)) item->setText(*text);
}

void CombinedReceiver::Command1_Click() {
    // The button's mark is six spaces and an X, unlike either double-click mark.
    set_current(QString(6, u' ') + u'X');
}

void CombinedReceiver::Command2_Click() {
    // Clearing writes a single space, not an empty text.
    set_current(QStringLiteral(" "));
}

void CombinedReceiver::Command3_Click() {
    // The flag is set before reject, so whoever opened the dialog can see the cancel; a close from
    // the title bar rejects without it.
    s_.flags.dialog_cancelled = true;
    reject();
}

} // namespace velmor
