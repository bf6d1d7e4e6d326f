/*
 * A dialog that edits the evaluation grid, either by vehicle class or by the other kind, with
 * eight slot boxes above a table of kFunctionRows rows by one column per function CV. Form_Load
 * fills slots and cells from the session's CV table and current values and keeps the loaded cells
 * in loaded_. Double clicks change cells under per-row rules. Command1 asks the battery question,
 * builds a write plan from content() and the current values, writes it and reports which CVs
 * changed. form_loaded_ and grid_loading_ keep the slot and cell handlers quiet while Form_Load
 * fills the widgets.
 */
#include "receiver_grid.h"

#include "akku_test.h"
#include "function_picker.h"
#include "module_writes.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor {

// The caption and message numbers for each grid kind; the two kinds differ only in these numbers.
GridTexts grid_texts(EvaluationKind kind) {
    if (kind == EvaluationKind::Class) return {319, 320, 321, 322, 324, 326, 328, 329, 330, 331, 332, 147};
    return {213, 214, 215, 217, 219, 221, 223, 224, 225, 226, 227, 149};
}

namespace {
// Computed once at program start and used by every colour_header call.
const QColor kChosen = chosen_heading_colour();

// Column headings that show the background their item gives, whatever the style draws.
class ColouredHeader : public QHeaderView {
  public:
    using QHeaderView::QHeaderView;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        const QVariant background =
            model() ? model()->headerData(section, orientation(), Qt::BackgroundRole) : QVariant();
        // An item background of QBrush() has style NoBrush, so a heading cleared by
        // colour_header(c, false) falls back to the style's own drawing.
        if (!background.canConvert<QBrush>() || background.value<QBrush>().style() == Qt::NoBrush) {
            QHeaderView::paintSection(painter, rect, section);
            return;
        }
        painter->save();
        painter->fillRect(rect, background.value<QBrush>());
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::ButtonText));
        // The heading text is drawn centred, in the button text colour, over the item's
        // background.
        painter->drawText(rect, Qt::AlignCenter, model()->headerData(section, orientation()).toString());
        painter->restore();
    }
};
} // namespace

// Does nothing without a prompts service; the message names the column number in brackets.
void show_number_notice(Session& s, int column) {
    if (!s.services.prompts) return;
    s.services.prompts->message(s.message_text(95) + QStringLiteral("\r\n\r\n") + s.message_text(732) +
                                QStringLiteral(" [%1] ").arg(column) + s.message_text(97) +
                                s.message_text(98));
}

Receiver::Receiver(Session& session, EvaluationKind kind, QListView* list, QWidget* parent)
    : QDialog(parent), s_(session), kind_(kind), list_(list) {
    setObjectName(kind == EvaluationKind::Class ? QStringLiteral("G_Receiver")
                                                : QStringLiteral("F_Receiver"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const GridLayout& g = grid_layout(kind);
    auto* layout = new QVBoxLayout(this);
    // Only the class grid gets a help menu; for the other kind mnu_help stays null, which
    // Form_Load checks before setting its text.
    if (kind == EvaluationKind::Class) {
        auto* bar = new QMenuBar(this);
        mnu_help = bar->addAction(QString());
        layout->setMenuBar(bar);
    }
    const auto label = [&](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    Label2[0] = label(QStringLiteral("Label2_0"));
    layout->addWidget(Label2[0]);
    auto* slots_grid = new QGridLayout;
    for (int k = 1; k <= 8; ++k) {
        Label3[k - 1] = label(QStringLiteral("Label3_%1").arg(k - 1));
        // Slot k is shown as CV(slot_cv + k - 1), so the eight labels run from slot_cv to slot_cv
        // + 7. Platz is used at indexes 1 to 8, Label3 at 0 to 7.
        Label3[k - 1]->setText(QStringLiteral("CV%1").arg(g.slot_cv + k - 1));
        Platz[k] = new QComboBox(this);
        Platz[k]->setObjectName(QStringLiteral("Platz_%1").arg(k));
        Platz[k]->setEditable(true);
        Platz[k]->setInsertPolicy(QComboBox::NoInsert);
        // Typed slot values are limited to 0 to slot_items - 1, and NoInsert keeps typed text out
        // of the item list.
        Platz[k]->lineEdit()->setValidator(new QIntValidator(0, g.slot_items - 1, Platz[k]));
        for (int item = 0; item < g.slot_items; ++item)
            Platz[k]->addItem(QString::number(item));
        Platz[k]->setMinimumContentsLength(3);
        slots_grid->addWidget(Label3[k - 1], 0, k - 1);
        slots_grid->addWidget(Platz[k], 1, k - 1);
    }
    // The empty ninth column takes the spare width, so the slot boxes stay packed at the left.
    slots_grid->setColumnStretch(8, 1);
    layout->addLayout(slots_grid);
    layout->addSpacing(6);
    Label2[1] = label(QStringLiteral("Label2_1"));
    layout->addWidget(Label2[1]);

    Grid1 = new QTableWidget(kFunctionRows, g.columns, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setHorizontalHeader(new ColouredHeader(Qt::Horizontal, Grid1));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->verticalHeader()->setFixedWidth(twips(2600));
    Grid1->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid1->horizontalHeader()->setFixedHeight(twips(400));
    Grid1->horizontalHeader()->setDefaultSectionSize(twips(1350));
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every cell gets an item up front, because cell() and set_cell() act only on cells that have
    // an item.
    for (int c = 1; c <= g.columns; ++c)
        for (int r = 1; r <= kFunctionRows; ++r) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(r - 1, c - 1, item);
        }
    // Tall enough for the header, every row, a horizontal scroll bar and the frame, so all rows
    // show without scrolling up or down.
    const int rows_height = Grid1->horizontalHeader()->height() +
                            kFunctionRows * Grid1->verticalHeader()->defaultSectionSize() +
                            Grid1->horizontalScrollBar()->sizeHint().height() + 2 * Grid1->frameWidth();
    Grid1->setFixedHeight(rows_height);
    Grid1->setMinimumWidth(twips(2600) + 10 * twips(1350));
    layout->addWidget(Grid1);

    auto* bottom = new QHBoxLayout;
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* notes = new QVBoxLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        Label1[i] = label(QStringLiteral("Label1_%1").arg(i));
        notes->addWidget(Label1[i]);
    }
    Label4 = label(QStringLiteral("Label4"));
    notes->addWidget(Label4);
    bottom->addWidget(Frame1, 1);
    auto* buttons = new QGridLayout;
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Command1 = button("Command1");
    Command2 = button("Command2");
    Command3 = button("Command3");
    Command4 = button("Command4");
    buttons->addWidget(Command2, 0, 0);
    buttons->addWidget(Command4, 1, 0);
    buttons->addWidget(Command3, 2, 0);
    // Row 2 (Command3) gets the spare height, which keeps Command1 in the bottom row.
    buttons->addWidget(Command1, 3, 0);
    buttons->setRowStretch(2, 1);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    // Qt passes 0-based row and column; the handlers all use 1-based indexes.
    connect(Grid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int col) { Grid1_DblClick(row + 1, col + 1); });
    for (int k = 1; k <= 8; ++k)
        connect(Platz[k], &QComboBox::currentIndexChanged, this, [this, k] { Platz_Click(k); });
    connect(Command1, &QPushButton::clicked, this, &Receiver::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Receiver::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Receiver::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Receiver::Command4_Click);
    // The connections exist before Form_Load sets the slot indexes, but Platz_Click returns early
    // because form_loaded_ is still false.
    Form_Load();
}

// Indexes are 1-based; a cell with no item reads as an empty string.
QString Receiver::cell(int r, int c) const {
    const QTableWidgetItem* item = Grid1->item(r - 1, c - 1);
    return item ? item->text() : QString();
}

void Receiver::set_cell(int r, int c, const QString& text) {
    if (QTableWidgetItem* item = Grid1->item(r - 1, c - 1)) item->setText(text);
}

// ColumnCells is filled from index 1 to kFunctionRows; index 0 is left empty.
ColumnCells Receiver::column(int c) const {
    ColumnCells cells;
    for (int r = 1; r <= kFunctionRows; ++r)
        cells[r] = cell(r, c);
    return cells;
}

void Receiver::Form_Load() {
    Session& s = s_;
    const GridLayout& g = grid_layout(kind_);
    const GridTexts t = grid_texts(kind_);
    form_loaded_ = false;
    module_version_ = s.decoder.module_version;
    setWindowTitle(s.caption_text(t.window));
    Label2[0]->setText(s.caption_text(t.heading_slots));
    Label2[1]->setText(s.caption_text(t.heading_grid));
    Frame1->setTitle(s.caption_text(216));
    // Each note line joins two consecutive caption texts, line1 and line1 + 1 for example.
    Label1[0]->setText(s.caption_text(t.line1) + s.caption_text(t.line1 + 1));
    Label1[1]->setText(s.caption_text(t.line2) + s.caption_text(t.line2 + 1));
    Label1[2]->setText(s.caption_text(915));
    Label4->setText(s.caption_text(t.line4) + s.caption_text(t.line4 + 1));
    Command1->setText(s.caption_text(t.save));
    Command2->setText(s.caption_text(t.clear));
    Command3->setText(s.caption_text(t.cancel));
    Command4->setText(s.caption_text(t.clear_slots));
    if (mnu_help) mnu_help->setText(u' ' + s.menu_text(142));

    for (int k = 1; k <= 8; ++k) {
        const auto v = current_value(s, g.slot_cv + k - 1);
        // A value that is missing or outside 0 to slot_items - 1 leaves the box with no selection
        // and empty text.
        if (v && *v >= 0 && *v < g.slot_items) {
            Platz[k]->setCurrentIndex(*v);
        } else {
            // A slot value the list does not hold is shown and left as it is.
            Platz[k]->setCurrentIndex(-1);
            Platz[k]->setEditText(QString());
        }
    }
    QStringList rows;
    for (int r = 1; r <= kFunctionRows; ++r)
        rows << (r == 8 && !row8_shown(module_version_) ? QString() : s.caption_text(t.rows + r - 1));
    Grid1->setVerticalHeaderLabels(rows);
    for (int c = 1; c <= g.columns; ++c) {
        auto* header = new QTableWidgetItem(column_header(kind_, c));
        Grid1->setHorizontalHeaderItem(c - 1, header);
    }
    // Column 1's heading is marked whatever slot 1 holds, because the slot changes above did not
    // reach Platz_Click.
    colour_header(1, true);

    grid_loading_ = true;
    // Computed once from CV39's table text and CV40's value and passed to every column.
    const auto exclusions = turnout_exclusions(s.cv_table.cell(39, 2), current_value(s, 40));
    loaded_.assign(g.columns, ColumnCells{});
    for (int c = 1; c <= g.columns; ++c) {
        const QString& function_text = s.cv_table.cell(g.function_cv + c - 1, 2);
        // An empty table text gives nullopt; a text whose value cannot be read counts as 0.
        const std::optional<int> function_byte =
            function_text.isEmpty() ? std::nullopt
                                    : std::optional(current_value(s, g.function_cv + c - 1).value_or(0));
        const ColumnCells cells =
            column_cells(function_byte, current_value(s, g.command_cv + c - 1), exclusions, module_version_);
        for (int r = 1; r <= kFunctionRows; ++r)
            set_cell(r, c, cells[r]);
        // loaded_ keeps each column as first shown, so content() can tell which cells the user
        // changed.
        loaded_[c - 1] = cells;
    }
    grid_loading_ = false;
    Grid1->setCurrentCell(0, 0);
    form_loaded_ = true;
}

void Receiver::colour_header(int c, bool chosen) {
    // An empty QBrush clears the mark, and ColouredHeader then draws the heading the style's way.
    if (QTableWidgetItem* h = Grid1->horizontalHeaderItem(c - 1))
        h->setBackground(chosen ? QBrush(kChosen) : QBrush());
}

// The slot that changed last decides the marked column: index 0 marks column 1, and -1 (text not
// in the list) clears every mark.
void Receiver::Platz_Click(int index) {
    if (!form_loaded_) return;
    const int chosen = Platz[index]->currentIndex();
    for (int c = 1; c <= grid_layout(kind_).columns; ++c)
        colour_header(c, false);
    if (chosen >= 0) colour_header(chosen + 1, true);
}

// The picker kind follows the grid kind; Grid1_DblClick treats a negative result as no command
// picked.
int Receiver::pick_command(int c, int command) {
    FunctionPicker picker(
        s_, kind_ == EvaluationKind::Class ? PickerKind::F_Gattung : PickerKind::F_Fahrzeugnummer, c, command,
        this);
    picker.exec();
    return picker.command();
}

void Receiver::Grid1_DblClick(int r, int c) {
    // Ignored while Form_Load fills the grid, and for positions outside the grid.
    if (grid_loading_ || r < 1 || r > kFunctionRows || c < 1 || c > grid_layout(kind_).columns) return;
    const QString text = cell(r, c);
    // Row 7 holds the command: row 6 of the column is switched off first, then the picker opens
    // with the column's current number, or 0 if the cell names none.
    if (r == 7) {
        set_cell(6, c, cell_off());
        const int before = cell_command(text).value_or(0);
        const int picked = pick_command(c, before);
        // A typed text that names no command keeps the number the column had.
        set_cell(7, c, picked_command_text(picked >= 0 ? picked : before));
        Grid1->setCurrentCell(6, c - 1);
        return;
    }
    if (r <= 6) {
        if (text == cell_excluded()) return;
        if (text == cell_off()) {
            set_cell(r, c, r == 6 ? cell_off() : cell_on());
            // Rows 1 to 4 are exclusive within a column: switching one on switches off the other
            // three, except those marked excluded.
            if (r <= 4)
                for (int other = 1; other <= 4; ++other)
                    if (other != r && cell(other, c) != cell_excluded()) set_cell(other, c, cell_off());
            return;
        }
        // Any other text, including an on mark, is switched off.
        set_cell(r, c, cell_off());
        if (r == 5 && kind_ == EvaluationKind::Class && s_.services.prompts)
            s_.services.prompts->message(s_.message_text(730));
        return;
    }
    // Row 8 changes only where row8_editable allows it for this kind and module version.
    if (!row8_editable(kind_, module_version_)) return;
    if (text != cell_off()) {
        set_cell(8, c, cell_off());
        return;
    }
    set_cell(8, c, cell_on());
    // Row 8 can be on in one column only. Switching it on in column c turns it off elsewhere, and
    // if that happens the notice names column c.
    bool switched_off = false;
    for (int other = 1; other <= grid_layout(kind_).columns; ++other)
        if (other != c && cell(8, other) == cell_on()) {
            set_cell(8, other, cell_off());
            switched_off = true;
        }
    if (switched_off) show_number_notice(s_, c);
    Grid1->setCurrentCell(7, c - 1);
}

// Sets every cell of every column to off, row 7 and excluded cells included.
void Receiver::Command2_Click() {
    for (int c = 1; c <= grid_layout(kind_).columns; ++c)
        for (int r = 1; r <= kFunctionRows; ++r)
            set_cell(r, c, cell_off());
}

// Each change fires Platz_Click, so afterwards only column 1 is marked.
void Receiver::Command4_Click() {
    for (int k = 1; k <= 8; ++k)
        Platz[k]->setCurrentIndex(0);
}

void Receiver::Command3_Click() {
    // The flag tells the caller that the dialog was cancelled, not closed after a save.
    s_.flags.dialog_cancelled = true;
    reject();
}

// Index 0 stays empty. A slot's text is trimmed and parsed; for example " 3 " gives 3, while a
// non-number or a value of slot_items or more gives nullopt.
std::array<std::optional<int>, 9> Receiver::slot_values() const {
    std::array<std::optional<int>, 9> out{};
    for (int k = 1; k <= 8; ++k) {
        bool ok = false;
        const int v = Platz[k]->currentText().trimmed().toInt(&ok);
        if (ok && v >= 0 && v < grid_layout(kind_).slot_items) out[k] = v;
    }
    return out;
}

GridContent Receiver::content() const {
    const GridLayout& g = grid_layout(kind_);
    GridContent content;
    content.slot_values = slot_values();
    // The function byte depends on the current value, the cells and the edits against loaded_; the
    // command byte depends on the current value, the cells and the module version.
    for (int c = 1; c <= g.columns; ++c) {
        const ColumnCells cells = column(c);
        content.function_bytes.push_back(function_byte_to_write(current_value(s_, g.function_cv + c - 1),
                                                                cells, column_edits(loaded_[c - 1], cells)));
        content.command_bytes.push_back(
            command_byte_to_write(current_value(s_, g.command_cv + c - 1), cells, module_version_));
    }
    return content;
}

std::optional<BatteryAnswer> Receiver::ask_battery() {
    Prompts* p = s_.services.prompts;
    // No answer, or no prompts service, gives nullopt, and Akku_Test is not opened.
    if (!p || p->message(s_.message_text(480) + QStringLiteral("\r\n"), Buttons::YesNo, Icon::None,
                         s_.message_text(481), 2) != Answer::Yes)
        return std::nullopt;
    Akku_Test dialog(s_, this);
    dialog.exec();
    BatteryAnswer answer;
    // The cancelled flag is handed on alongside the dialog's values; deciding what a cancel means
    // is left to grid_save_plan.
    answer.cancelled = dialog.cancelled();
    answer.cv99 = dialog.battery_test_bit4();
    answer.cv100 = dialog.battery_test_value();
    answer.cv176 = dialog.cv176();
    return answer;
}

void Receiver::Command1_Click() {
    Session& s = s_;
    // The write sequences take the unit themselves.
    if (s.unit_busy()) return;
    Prompts* p = s.services.prompts;
    const std::optional<BatteryAnswer> battery = ask_battery();
    if (kind_ == EvaluationKind::Class && p) {
        const QString kind = s.cv_table.cell(39, 2);
        QString notice;
        // CV39 table text "2", "3" or "4" adds message 615 plus that number first; for example "3"
        // adds message 618.
        if (kind == u"2" || kind == u"3" || kind == u"4")
            notice = s.message_text(615 + kind.toInt()) + QStringLiteral("\r\n\r\n");
        notice += s.message_text(614) + QStringLiteral("\r\n") + s.message_text(615) +
                  QStringLiteral("\r\n") + s.message_text(616) + QStringLiteral("\r\n");
        p->message(notice, Buttons::Ok, Icon::Information);
    }
    const std::vector<PlannedWrite> plan =
        grid_save_plan(kind_, battery, content(), [&s](int cv) { return current_value(s, cv); });
    // The wait cursor covers only the write run and is restored before any closing message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const WriteOutcome out = run_planned_writes(s, plan, this, list_);
    QApplication::restoreOverrideCursor();
    // After a write that did not go through, the grid stays open as it is.
    if (!out.complete) return;
    // Names the CVs whose values changed; the rest were written with the values the table held.
    if (p) {
        const QString crlf = QStringLiteral("\r\n");
        const QString closing = out.counted == 0 ? s.message_text(145) + crlf
                                                 : s.message_text(146) + crlf + cv_names(out.counted_cvs);
        p->message(closing, Buttons::Ok, Icon::Information, s.message_text(grid_texts(kind_).closing_title));
    }
    // The dialog closes only after a complete run; any earlier return leaves it open.
    accept();
}

} // namespace velmor
