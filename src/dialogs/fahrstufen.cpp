/*
 * Edits the 28 speed steps as squares on a chart whose heights live in tops, where -1 marks a step
 * not yet drawn. A step changes by dragging its square, by typing a value and pressing Enter, or
 * through a menu curve. Each of these marks its steps in session.speed.changed, and the log and
 * exponential curves instead set a flag. Uebernehmen stages the marked steps as list values for
 * CV97 down to CV70 and copies them into the read and current tables, while Abbrechen sets
 * dialog_cancelled. The Firmware4 kind uses the F5 arrays and a scale top of 120. A Standard
 * window with view mode 1 to 4 shows a stored table without editing.
 */
#include "fahrstufen.h"

#include "dialog_text.h"
#include "speed_lists.h"
#include "speed_table.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace velmor {

namespace {
// Side of a step's square, in twips.
constexpr int kSquareTwips = 135;
// Chart units: x runs from -10 to 400, y from -10 up to chart_top().
constexpr double kChartLeft = -10;
constexpr double kChartRight = 400;
constexpr double kChartBottom = -10;
} // namespace

SpeedChart::SpeedChart(Fahrstufen& form) : QWidget(&form), form_(form) {
    setObjectName(QStringLiteral("chart"));
    setAutoFillBackground(true);
}

// Linear map from chart units to pixels, with y inverted: y = top lands at pixel 0 and y = -10 at
// the bottom edge. For example, with a width of 820, x = 10 gives (20 / 410) * 820 = 40.
QPointF SpeedChart::pixel(double x, double y) const {
    const double top = form_.chart_top();
    return {(x - kChartLeft) / (kChartRight - kChartLeft) * width(),
            (top - y) / (top - kChartBottom) * height()};
}

// The inverse of pixel's y mapping, used to turn a mouse row into a step height.
double SpeedChart::chart_y(int pixel_y) const {
    const double top = form_.chart_top();
    return top - pixel_y * (top - kChartBottom) / height();
}

// Square j sits at x = 10 * (j + 1) with its top-left corner at the step's height. The hit box is
// widened by 2 pixels on each side, the lowest matching j wins and undrawn steps are skipped.
int SpeedChart::square_at(const QPoint& p) const {
    const int size = twips(kSquareTwips);
    for (int j = 0; j < 28; ++j) {
        if (form_.tops[j] < 0) continue;
        const QPointF corner = pixel(10.0 * (j + 1), form_.tops[j]);
        if (QRectF(corner, QSizeF(size, size)).adjusted(-2, -2, 2, 2).contains(p)) return j;
    }
    return -1;
}

void SpeedChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    // Tick labels run down from the scale top in steps of 10; for example, a top of 126 labels
    // 126, 116 and so on down to 6.
    const int top = form_.scale_max();
    painter.drawLine(pixel(8, 0), pixel(8, top));
    painter.drawLine(pixel(8, 0), pixel(290, 0));
    const QFontMetrics metrics(font());
    for (int y = top; y >= 0; y -= 10) {
        painter.drawLine(pixel(6, y), pixel(8, y));
        // The ascent offset puts the text's top, not its baseline, at the mapped point.
        painter.drawText(pixel(-8, y + 1.5) + QPointF(0, metrics.ascent()), QString::number(y));
    }
    QFont title = font();
    title.setPointSize(12);
    painter.setFont(title);
    painter.drawText(pixel(120, top + 5) + QPointF(0, QFontMetrics(title).ascent()), form_.chart_title());
    const int size = twips(kSquareTwips);
    for (int j = 0; j < 28; ++j) {
        if (form_.tops[j] < 0) continue;
        // The step chosen in Combo1 is drawn red, all others blue.
        const QColor fill = j == form_.selected_square() ? QColor(200, 0, 0) : QColor(0, 0, 160);
        painter.fillRect(QRectF(pixel(10.0 * (j + 1), form_.tops[j]), QSizeF(size, size)), fill);
    }
}

void SpeedChart::mousePressEvent(QMouseEvent* e) {
    const int j = square_at(e->position().toPoint());
    if (j < 0) return;
    // In the compare view a click only selects the step; no drag starts.
    if (!form_.compare_view()) dragged_ = j;
    form_.p_MouseDown(j);
}

void SpeedChart::mouseMoveEvent(QMouseEvent* e) {
    // Only the mouse's height matters; the square stays in its column.
    if (dragged_ >= 0) form_.Form_DragOver(dragged_, chart_y(e->position().toPoint().y()));
}

void SpeedChart::mouseReleaseEvent(QMouseEvent* e) {
    if (dragged_ >= 0) form_.Form_DragDrop(dragged_, chart_y(e->position().toPoint().y()));
    // A release always ends the drag, even outside the allowed range.
    dragged_ = -1;
}

Fahrstufen::Fahrstufen(Session& session, Kind kind, std::unique_ptr<LinkControls> main_window,
                       QWidget* parent)
    : QDialog(parent), session_(session), kind_(kind), main_window_(std::move(main_window)) {
    setObjectName(kind == Kind::Firmware4 ? QStringLiteral("FahrstufenF5") : QStringLiteral("Fahrstufen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Every step starts undrawn, so the first drawbargraph places all 28.
    tops.fill(-1);

    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    mnu_tabelle = menu_bar->addMenu(QStringLiteral("Vordefinierte Tabellen"));
    mnu_tabelle->setObjectName(QStringLiteral("mnu_tabelle"));
    const auto entry = [this](const char* name, const char* caption, void (Fahrstufen::*handler)()) {
        QAction* a = mnu_tabelle->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnu_standart = entry("mnu_standart", "Standart Tabelle laden", &Fahrstufen::mnu_standart_Click);
    mnu_E_FS1 = entry("mnu_E_FS1", "Eingabe Fahrstufe 1 (Zwischenwerte bis FS 28 werden neu berechnet)",
                      &Fahrstufen::mnu_E_FS1_Click);
    mnu_E_FS28 = entry("mnu_E_FS28", "Eingabe Fahrstufe 28  (Zwischenwerte bis FS 1 werden neu berechnet)",
                       &Fahrstufen::mnu_E_FS28_Click);
    mnu_E_FS1_28 = entry("mnu_E_FS1_28", "Eingabe Fahrstufe 1 und 28  (Zwischenwerte werden neu berechnet)",
                         &Fahrstufen::mnu_E_FS1_28_Click);
    mnu_E_FS_1_14_28 =
        entry("mnu_E_FS_1_14_28", "Eingabe Fahrstufe 1, 14 und 28  (Zwischenwerte werden neu berechnet)",
              &Fahrstufen::mnu_E_FS_1_14_28_Click);
    mnu_log = entry("mnu_log", "Logarythmisch", &Fahrstufen::mnu_log_Click);
    mnu_expo = entry("mnu_expo", "Exponentiell", &Fahrstufen::mnu_expo_Click);
    mnu_ueberhoeht = entry("mnu_ueberhoeht", "FS27+FS28 überhöht", &Fahrstufen::mnu_ueberhoeht_Click);
    // The chart starts below the menu bar's own height, and the fixed window size adds that
    // height.
    const int bar = menu_bar->sizeHint().height();
    menu_bar->setGeometry(0, 0, twips(11475), bar);

    chart = new SpeedChart(*this);
    chart->setGeometry(0, bar, twips(11475), twips(7920));
    Label1 = new QLabel(QStringLiteral("Fahrstufe"), chart);
    place(Label1, "Label1", 8400, 240, 2940, 255);
    Combo1 = new QComboBox(chart);
    place(Combo1, "Combo1", 8400, 500, 1200, 315);
    Label2 = new QLabel(QStringLiteral("Wert"), chart);
    place(Label2, "Label2", 8400, 960, 2940, 255);
    Text1 = new QLineEdit(chart);
    place(Text1, "Text1", 8400, 1220, 1200, 315);
    Text2 = new QPlainTextEdit(chart);
    place(Text2, "Text2", 8400, 1800, 2940, 720);
    Text2->setReadOnly(true);
    Text3 = new QPlainTextEdit(chart);
    place(Text3, "Text3", 8400, 2760, 2940, 1680);
    Text3->setReadOnly(true);
    Zuruecksetzen = new QPushButton(QStringLiteral("Zurücksetzen auf die eingelesenen Werte"), chart);
    place(Zuruecksetzen, "Zuruecksetzen", 8400, 4800, 2940, 600);
    Uebernehmen = new QPushButton(QStringLiteral("Übernehmen"), chart);
    place(Uebernehmen, "Uebernehmen", 8400, 5640, 2940, 600);
    Abbrechen = new QPushButton(QStringLiteral("Abbrechen und Schließen"), chart);
    place(Abbrechen, "Abbrechen", 8400, 6480, 2940, 600);
    // With no auto-default button, Enter in Text1 goes to Text1_KeyPress without also pressing one
    // of these buttons.
    for (QPushButton* b : {Zuruecksetzen, Uebernehmen, Abbrechen})
        b->setAutoDefault(false);
    setFixedSize(twips(11475), bar + twips(7920));

    connect(Combo1, &QComboBox::currentIndexChanged, this, &Fahrstufen::Combo1_Click);
    connect(Text1, &QLineEdit::textChanged, this, &Fahrstufen::Text1_Change);
    // Enter is passed as key code 13, the only key Text1_KeyPress acts on.
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text1_KeyPress(13); });
    connect(Uebernehmen, &QPushButton::clicked, this, &Fahrstufen::Uebernehmen_Click);
    connect(Zuruecksetzen, &QPushButton::clicked, this, &Fahrstufen::Zuruecksetzen_Click);
    connect(Abbrechen, &QPushButton::clicked, this, &Fahrstufen::Abbrechen_Click);
    Form_Load();
}

Fahrstufen::~Fahrstufen() = default;

// View modes 1 to 4 pick a stored table and only the Standard window honours them; mode 0 edits.
bool Fahrstufen::compare_view() const {
    return kind_ == Kind::Standard && session_.speed.view_mode >= 1 && session_.speed.view_mode <= 4;
}

int Fahrstufen::speed_max() const {
    return session_.speed.speed_max;
}

int Fahrstufen::selected_square() const {
    return Combo1->currentIndex();
}

QString Fahrstufen::chart_title() const {
    return session_.message_text(kind_ == Kind::Firmware4 ? kChartTitleF5Text : kChartTitleText);
}

std::array<int, 29>& Fahrstufen::read_values() {
    // These arrays are indexed by step, 1 to 28.
    return kind_ == Kind::Firmware4 ? session_.decoder.speed_steps_f5 : session_.decoder.speed_steps_read;
}

std::array<int, 29>& Fahrstufen::current_values() {
    return kind_ == Kind::Firmware4 ? session_.speed.f5_current : session_.speed.current;
}

void Fahrstufen::Form_Load() {
    Session& s = session_;
    setWindowTitle(s.caption_text(237));
    mnu_tabelle->setTitle(u' ' + s.menu_text(156));
    const std::pair<QAction*, int> entries[] = {
        {mnu_standart, 157},     {mnu_E_FS1, 158}, {mnu_E_FS28, 160}, {mnu_E_FS1_28, 162},
        {mnu_E_FS_1_14_28, 164}, {mnu_log, 166},   {mnu_expo, 167}};
    for (const auto& [action, n] : entries)
        action->setText(u' ' + s.menu_text(n));
    mnu_ueberhoeht->setText(u' ' + s.caption_text(47));
    Label1->setText(s.caption_text(238));
    Label2->setText(s.caption_text(239));
    QString help;
    for (int n = 240; n <= 244; ++n)
        help += s.caption_text(n);
    Text3->setPlainText(help);
    const int width = Zuruecksetzen->width() - twips(120);
    const std::pair<QPushButton*, int> buttons[] = {
        {Zuruecksetzen, 245}, {Uebernehmen, 246}, {Abbrechen, 247}};
    for (const auto& [button, n] : buttons)
        button->setText(wrapped_caption(button->fontMetrics(), s.caption_text(n), width));

    // The flag is cleared again in finish_window.
    s.flags.speed_editor_open = true;
    // Marks of an earlier opening would take their steps at the drawn positions.
    s.speed.changed.fill(false);
    {
        // Signals stay blocked while the list is filled, so Combo1_Click does not run before the
        // chart has values.
        const QSignalBlocker quiet(Combo1);
        for (int i = 1; i <= 28; ++i)
            Combo1->addItem(QString::number(i));
        Combo1->setCurrentIndex(0);
    }
    Text2->setPlainText(s.caption_text(250));
    drawbargraph();
    // The compare view is read-only: neither buttons nor curve menu are offered.
    if (compare_view()) {
        Uebernehmen->setEnabled(false);
        Uebernehmen->hide();
        Zuruecksetzen->setEnabled(false);
        Zuruecksetzen->hide();
        mnu_tabelle->menuAction()->setVisible(false);
    }
    expo_applied = false;
    log_applied = false;
}

void Fahrstufen::drawbargraph() {
    Session& s = session_;
    // The scale top is stored in the session, where speed_max() and the curve checks read it.
    s.speed.speed_max = kind_ == Kind::Firmware4 ? 120 : speed_scale_top(s);
    scale_max_ = s.speed.speed_max;
    const std::array<int, 29>& read = read_values();
    const int table = s.speed.view_mode;
    for (int j = 0; j < 28; ++j) {
        // A step that already has a height keeps it; only the combo is set back to the selected
        // step.
        if (tops[j] >= 0) {
            Combo1->setCurrentIndex(s.speed.selected_step);
            continue;
        }
        if (compare_view()) {
            // A position the reply does not reach counts as 0.
            const int stored = stored_table_step(s, table, j + 1).value_or(0);
            tops[j] = static_cast<float>(std::min(stored, 168));
            if (j == 0) show_value(QString::number(stored));
        } else {
            // A read value draws 2 above itself; for example, a read 45 draws at 47.
            tops[j] = static_cast<float>(read[j + 1] + 2);
            if (j == 0) show_value(QString::number(read[1]));
        }
        // The compare and current tables take the read values even in the compare view.
        s.speed.compare_table[j] = read[j + 1];
        current_values()[j + 1] = read[j + 1];
    }
    chart->update();
}

void Fahrstufen::show_value(const QString& text) {
    Text1->setText(text);
}

void Fahrstufen::cv_uebernehmen(int step, int value) {
    // Waiting to be written, as a loaded list's value: the CV table keeps what the decoder holds.
    stage_list_values(session_, ListKind::Speed, {{98 - step, value, 0}}, false);
}

void Fahrstufen::Combo1_Click() {
    const int i = Combo1->currentIndex();
    if (i < 0) return;
    const SpeedStepState& sp = session_.speed;
    // With no curve applied, the field shows the read value, and in the compare view that value
    // plus the offset the chooser showed for the stored table. After a curve (types 1 to 6) it
    // shows the current table.
    if (sp.table_type == 0) {
        int v = sp.compare_table[i];
        if (compare_view()) v += current_value(session_, 162 + sp.view_mode).value_or(0) & 127;
        show_value(QString::number(v));
    } else if (sp.table_type >= 1 && sp.table_type <= 6) {
        show_value(QString::number(current_values()[i + 1]));
    }
    chart->update();
}

void Fahrstufen::Text1_Change() {
    const auto v = typed_number(Text1->text());
    // A value above the top is replaced by the top; for example, 130 with a top of 126 becomes
    // "126". The new text does not exceed the top, so the nested change stops there.
    if (v && std::floor(*v) > speed_max()) Text1->setText(QString::number(speed_max()));
}

void Fahrstufen::Text1_KeyPress(int key) {
    if (key != 13) return;
    Session& s = session_;
    const auto v = typed_number(Text1->text());
    if (!v) {
        s.services.prompts->message(s.message_text(kNotANumberText), Buttons::Ok, Icon::Exclamation,
                                    s.message_text(266));
        return;
    }
    // The value is floored first, so 2.9 counts as 2 and is refused.
    if (std::floor(*v) < 3) {
        s.services.prompts->message(s.message_text(265), Buttons::Ok, Icon::Exclamation, s.message_text(266));
        return;
    }
    const int i = Combo1->currentIndex();
    if (i < 0) return;
    // Only the square moves here; Uebernehmen later takes the marked step from its height.
    tops[i] = static_cast<float>(std::min(std::floor(*v), static_cast<double>(speed_max())));
    s.speed.changed[i + 1] = true;
    chart->update();
}

void Fahrstufen::p_MouseDown(int index) {
    session_.speed.selected_step = index;
    Combo1->setCurrentIndex(index);
}

void Fahrstufen::Form_DragOver(int index, double y) {
    // Heights outside 3 to top + 1 are ignored, so the square stays at its last accepted place.
    if (compare_view() || y < 3 || y > speed_max() + 1) return;
    tops[index] = static_cast<float>(y);
    // The field shows the value that Accept will take.
    const int v = std::min(round_even(tops[index]), speed_max());
    show_value(QString::number(v));
    current_values()[index + 1] = v;
    session_.speed.changed[index + 1] = true;
    chart->update();
}

// The value and the mark were already set by the last DragOver; the drop only places the square.
void Fahrstufen::Form_DragDrop(int index, double y) {
    if (compare_view() || y < 3 || y > speed_max() + 1) return;
    tops[index] = static_cast<float>(y);
    chart->update();
}

void Fahrstufen::finish_window() {
    Session& s = session_;
    // The single-write button's caption depends on whether decoder_type is 80 or more.
    if (main_window_)
        main_window_->set_caption(QStringLiteral("Einzelne_speichern"),
                                  s.caption_text(s.link.decoder_type >= 80 ? 249 : 248));
    s.flags.speed_editor_open = false;
    // Lets reject() close directly instead of running Abbrechen_Click again.
    closing_ = true;
}

void Fahrstufen::Uebernehmen_Click() {
    Session& s = session_;
    if (compare_view()) return;
    // The log and exponential curves mark no steps, so after them all 28 are taken.
    if (expo_applied || log_applied) std::fill(s.speed.changed.begin() + 1, s.speed.changed.end(), true);
    for (int step = 1; step <= 28; ++step) {
        if (!s.speed.changed[step]) continue;
        // Clamped to 3 up to the top, never below 3; for example, a height of 2.4 becomes 3.
        const int v = std::clamp(round_even(tops[step - 1]), 3, std::max(3, speed_max()));
        cv_uebernehmen(step, v);
        s.speed.changed[step] = false;
        // Read and current tables take the value, so a new drawing starts from it.
        read_values()[step] = v;
        current_values()[step] = v;
        s.flags.speed_table_changed = true;
    }
    // The write-all button names what it now writes.
    if (main_window_) main_window_->set_caption(QStringLiteral("Alle_speichern"), write_all_caption(s));
    finish_window();
    accept();
}

void Fahrstufen::Zuruecksetzen_Click() {
    const std::array<int, 29>& read = read_values();
    // Heights go back to read + 2, as drawbargraph places them, and all marks are cleared.
    for (int j = 0; j < 28; ++j) {
        tops[j] = static_cast<float>(read[j + 1] + 2);
        session_.speed.changed[j + 1] = false;
    }
    // The reset table holds no curve any more: Accept must not take the drawn positions.
    expo_applied = false;
    log_applied = false;
    Combo1->setCurrentIndex(0);
    show_value(QString::number(read[1]));
    chart->update();
}

void Fahrstufen::Abbrechen_Click() {
    finish_window();
    session_.speed.table_type = 0;
    session_.flags.dialog_cancelled = true;
    QDialog::reject();
}

// A close from the title bar or by Escape ends up here; unless finish_window has already run, it
// is handled like Abbrechen.
void Fahrstufen::reject() {
    if (closing_)
        QDialog::reject();
    else
        Abbrechen_Click();
}

// The checks use the current scale top, so they follow any change to speed_max.
CurveChecks Fahrstufen::checks() const {
    return {session_.texts.var_texts, speed_max()};
}

std::optional<double> Fahrstufen::ask(const QString& prompt,
                                      const std::function<std::optional<QString>(double)>& check,
                                      QString* typed) {
    Prompts& p = *session_.services.prompts;
    // Asks until a number passes the check. Cancel or an empty answer gives nullopt, and a
    // non-number or a refused value shows a message and asks again.
    for (;;) {
        const auto answer = p.input_box(prompt, session_.message_text(266), QString());
        if (!answer || answer->isEmpty()) return std::nullopt;
        const auto v = typed_number(*answer);
        if (!v) {
            p.message(session_.message_text(kNotANumberText));
            continue;
        }
        if (const auto failed = check(*v)) {
            p.message(*failed);
            continue;
        }
        // The text as entered is handed back for display and later checks.
        if (typed) *typed = *answer;
        return v;
    }
}

void Fahrstufen::take_curve_values() {
    for (int step = 1; step <= 28; ++step) {
        session_.speed.changed[step] = true;
        // Every step is marked and takes its rounded height as the current value.
        current_values()[step] = round_even(tops[step - 1]);
    }
}

void Fahrstufen::finish_curve(int type) {
    // The table type decides what Combo1_Click shows for a step.
    session_.speed.table_type = type;
    session_.flags.speed_preset_applied = true;
    chart->update();
}

void Fahrstufen::mnu_standart_Click() {
    Text2->setPlainText(session_.message_text(303));
    const bool f5 = kind_ == Kind::Firmware4;
    // The firmware-4 standard table ends at 80, which bounds the checks until the next drawing.
    if (f5) session_.speed.speed_max = 80;
    // The bottom is 10 for firmware 4 and 45 otherwise, rising linearly to the scale top.
    const int bottom = f5 ? 10 : 45;
    linear_table(tops, bottom, speed_max());
    take_curve_values();
    Combo1->setCurrentIndex(0);
    show_value(QString::number(bottom));
    finish_curve(1);
}

void Fahrstufen::mnu_E_FS1_Click() {
    Text2->setPlainText(session_.message_text(394));
    // Step 28 stays at its read value and step 1 must lie below it.
    const int read28 = session_.speed.compare_table[27];
    const CurveChecks c = checks();
    QString typed;
    const auto fs1 = ask(
        session_.message_text(271), [&](double v) { return c.step1_below(v, read28); }, &typed);
    if (!fs1) return;
    linear_table(tops, *fs1, read28);
    take_curve_values();
    Combo1->setCurrentIndex(0);
    show_value(typed);
    finish_curve(2);
}

void Fahrstufen::mnu_E_FS28_Click() {
    Text2->setPlainText(session_.message_text(395));
    // Step 1 stays at its read value and step 28 must lie above it.
    const int read1 = session_.speed.compare_table[0];
    const CurveChecks c = checks();
    const auto fs28 = ask(session_.message_text(267), [&](double v) { return c.step28_above(v, read1); });
    if (!fs28) return;
    linear_table(tops, read1, *fs28);
    take_curve_values();
    finish_curve(3);
}

// Step 28 is checked against step 1's value and its typed text. A cancel at either prompt returns
// nullopt and leaves the table unchanged.
std::optional<std::pair<double, double>> Fahrstufen::ask_end_steps() {
    const CurveChecks c = checks();
    QString typed;
    const auto fs1 = ask(
        session_.message_text(271), [&](double v) { return c.step1(v); }, &typed);
    if (!fs1) return std::nullopt;
    const auto fs28 = ask(session_.message_text(267), [&](double v) { return c.step28(v, *fs1, typed); });
    if (!fs28) return std::nullopt;
    return std::pair{*fs1, *fs28};
}

void Fahrstufen::mnu_E_FS1_28_Click() {
    Text2->setPlainText(session_.message_text(392));
    const auto ends = ask_end_steps();
    if (!ends) return;
    linear_table(tops, ends->first, ends->second);
    take_curve_values();
    finish_curve(4);
}

void Fahrstufen::mnu_E_FS_1_14_28_Click() {
    Text2->setPlainText(session_.message_text(392));
    const CurveChecks c = checks();
    const auto fs1 = ask(session_.message_text(271), [&](double v) { return c.step1(v); });
    if (!fs1) return;
    const auto fs14 = ask(session_.message_text(270), [&](double v) { return c.step14(v, *fs1); });
    if (!fs14) return;
    const auto fs28 = ask(session_.message_text(267), [&](double v) { return c.step28_after14(v, *fs14); });
    if (!fs28) return;
    // Three fixed points: the table is linear from step 1 to 14 and from 14 to 28.
    linear_table(tops, *fs1, *fs14, *fs28);
    take_curve_values();
    // Shares type 4 with the two-point table.
    finish_curve(4);
}

void Fahrstufen::mnu_log_Click() {
    Text2->setPlainText(session_.message_text(397));
    const auto ends = ask_end_steps();
    if (!ends) return;
    // No step is marked or copied here; the flag makes Uebernehmen take all 28 heights.
    logarithmic_table(tops, ends->first, ends->second);
    log_applied = true;
    finish_curve(5);
}

void Fahrstufen::mnu_expo_Click() {
    Text2->setPlainText(session_.message_text(396));
    const auto ends = ask_end_steps();
    if (!ends) return;
    exponential_table(tops, ends->first, ends->second);
    expo_applied = true;
    finish_curve(6);
}

void Fahrstufen::mnu_ueberhoeht_Click() {
    Session& s = session_;
    Text2->setPlainText(s.message_text(393));
    // Yes keeps the read steps 1 and 28 as the ends; otherwise they are 45 and the scale top.
    const bool as_read = s.services.prompts->message(s.message_text(269), Buttons::YesNo) == Answer::Yes;
    const std::array<int, 29>& read = read_values();
    const int bottom = as_read ? read[1] : 45;
    const int top = as_read ? read[28] : speed_max();
    // Step 1 is drawn at the bottom before the question, so the prompt appears over the new start.
    tops[0] = static_cast<float>(bottom);
    chart->update();
    // The raise the user may enter is bounded by a limit that depends on the two ends.
    const int limit = raise_limit(bottom, top);
    const CurveChecks c = checks();
    const auto raise = ask(s.message_text(272), [&](double v) { return c.raise(v, limit); });
    if (!raise) return;
    // The raise is rounded by round_even before the table is built.
    raised_table(tops, bottom, top, round_even(*raise), speed_max());
    take_curve_values();
    Combo1->setCurrentIndex(0);
    show_value(QString::number(bottom));
    finish_curve(1);
}

} // namespace velmor
