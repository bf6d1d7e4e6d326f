/*
 * Builds the comparison dialog and routes its commands. The constructor lays out the widgets in
 * twips and takes the menu texts in sequence from message 820. Each file or standard-list command
 * gathers paths through the session's prompts and hands them, with measure() as the width
 * function, to the comparison functions. show_result then puts the returned view into the headings
 * and the list, and remembers the two list names for Command2's printout. The expert items switch
 * settings.expert_mode and store it under "Parameter/Expert".
 */
#include "vergleichen.h"

#include "frame/form_geometry.h"
#include "frame/hauptform.h"
#include "frame/secret_settings.h"
#include "frame/session.h"
#include "help/line_printer.h"
#include "lists/saved_lists.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>

namespace velmor {

namespace {
// Used as both filter and default name; a dialog that returns it unchanged is answered with
// message 223.
const QString kPattern = QStringLiteral("*.vmr");

// Menu texts in designer order, then the password prompt and the printed "nothing compared".
constexpr int kMenuTexts = 820;
constexpr int kPasswordPrompt = 833;
constexpr int kNothingCompared = 838;

// A plain frame line placed with twip coordinates, used for the rules between headings and
// columns.
QFrame* rule(QWidget* parent, const char* name, QFrame::Shape shape, int left, int top, int width,
             int height) {
    auto* f = new QFrame(parent);
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Plain);
    place(f, name, left, top, width, height);
    return f;
}
} // namespace

Vergleichen::Vergleichen(Session& session, Hauptform* main, QWidget* parent)
    : QDialog(parent), session_(session), main_(main) {
    Session& s = session;
    setObjectName(QStringLiteral("Vergleichen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    // The counter advances on each menu or action made, so the call order fixes the texts: 820 for
    // the file menu, 821 and 822 for the two saved-list items, 823 to 829 for the model entries,
    // 830 for the expert menu, 831 and 832 for on and off.
    int text = kMenuTexts;
    const auto action = [this, &s, &text](QMenu* menu, const char* name) {
        QAction* a = menu->addAction(s.message_text(text++));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnu_datei = menu_bar->addMenu(s.message_text(text++));
    mnu_datei->setObjectName(QStringLiteral("mnu_datei"));
    mnu_saved = action(mnu_datei, "mnu_saved");
    mnu_datei->addSeparator();
    mnu_saved_2 = action(mnu_datei, "mnu_saved_2");
    mnu_datei->addSeparator();
    mnu_velmor_zr_list = action(mnu_datei, "mnu_velmor_zr_list");
    mnu_VM07 = action(mnu_datei, "mnu_VM07");
    mnu_VM08 = action(mnu_datei, "mnu_VM08");
    mnu_VM05 = action(mnu_datei, "mnu_VM05");
    mnu_VM06 = action(mnu_datei, "mnu_VM06");
    mnu_VM04_neu = action(mnu_datei, "mnu_VM04_neu");
    mnu_VM04 = action(mnu_datei, "mnu_VM04");
    mnu_datei->addSeparator();
    mnu_expert = menu_bar->addMenu(s.message_text(text++));
    mnu_expert->setObjectName(QStringLiteral("mnu_expert"));
    mnu_expert_ein = action(mnu_expert, "mnu_expert_ein");
    mnu_expert_aus = action(mnu_expert, "mnu_expert_aus");
    // Both items are checkable so that show_expert_ticks can mark exactly one of them.
    for (QAction* a : {mnu_expert_ein, mnu_expert_aus})
        a->setCheckable(true);
    // The body is placed below the menu bar's pixel height, and the fixed size adds that height to
    // the body's.
    const int bar = menu_bar->sizeHint().height();
    menu_bar->setGeometry(0, 0, twips(6870), bar);

    auto* body = new QWidget(this);
    body->setGeometry(0, bar, twips(6870), twips(6300));
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(body);
        QFont bold = Label1[i]->font();
        bold.setBold(true);
        Label1[i]->setFont(bold);
        Label1[i]->setWordWrap(true);
        Label1[i]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    // Room for two lines each, up to the rule between the columns and to the window's edge.
    place(Label1[0], "Label1_0", 120, 390, 2340, 435);
    place(Label1[1], "Label1_1", 2640, 390, 4110, 435);
    Line1 = rule(body, "Line1", QFrame::HLine, 0, 360, 6840, 15);
    Line2 = rule(body, "Line2", QFrame::VLine, 2520, 360, 15, 600);
    List1 = new QListWidget(body);
    place(List1, "List1", 120, 840, 4935, 5325);
    Command2 = new QPushButton(body);
    place(Command2, "Command2", 5280, 5280, 1335, 375);
    Command1 = new QPushButton(body);
    place(Command1, "Command1", 5280, 5760, 1335, 375);
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    setFixedSize(twips(6870), bar + twips(6300));

    // Form_Load
    setWindowTitle(s.caption_text(812));
    Command1->setText(s.caption_text(813));
    Command2->setText(s.caption_text(814));
    Label1[0]->setText(s.caption_text(815));
    Label1[1]->setText(s.caption_text(816));
    show_expert_ticks();
    // The ZR entry is shown only while the link's decoder type is 80.
    mnu_velmor_zr_list->setVisible(s.link.decoder_type == 80);

    connect(Command1, &QPushButton::clicked, this, &Vergleichen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Vergleichen::Command2_Click);
    connect(mnu_expert_ein, &QAction::triggered, this, &Vergleichen::mnu_expert_ein_Click);
    connect(mnu_expert_aus, &QAction::triggered, this, &Vergleichen::mnu_expert_aus_Click);
    connect(mnu_saved, &QAction::triggered, this, &Vergleichen::mnu_saved_Click);
    connect(mnu_saved_2, &QAction::triggered, this, &Vergleichen::mnu_saved_2_Click);
    const std::pair<QAction*, StandardEntry> entries[] = {
        {mnu_velmor_zr_list, StandardEntry::VelmorZr},
        {mnu_VM07, StandardEntry::VM07},
        {mnu_VM08, StandardEntry::VM08},
        {mnu_VM05, StandardEntry::VM05},
        {mnu_VM06, StandardEntry::VM06},
        {mnu_VM04_neu, StandardEntry::VM04_neu},
        {mnu_VM04, StandardEntry::VM04},
    };
    // Each entry is captured by value, so every action compares its own model.
    for (const auto& [a, entry] : entries)
        connect(a, &QAction::triggered, this, [this, entry] { standard_entry_Click(entry); });
}

// The pixel advance is scaled back to twips through twips(): if twips(1500) were 100 pixels, a
// 50-pixel text would measure 50 * 1500 / 100 = 750 twips.
int Vergleichen::text_width(const QString& text) const {
    const int px = QFontMetrics(List1->font()).horizontalAdvance(text);
    return static_cast<int>(std::lround(px * 1500.0 / twips(1500)));
}

TextWidth Vergleichen::measure() const {
    // The function captures this, so it must not be kept beyond the dialog's life.
    return [this](const QString& t) { return text_width(t); };
}

void Vergleichen::show_expert_ticks() {
    const bool on = session_.settings.expert_mode != 0;
    mnu_expert_ein->setChecked(on);
    mnu_expert_aus->setChecked(!on);
}

// Turning expert mode on needs the password; when it is already on, only the ticks are refreshed.
void Vergleichen::mnu_expert_ein_Click() {
    Session& s = session_;
    if (!s.settings.expert_mode) {
        Prompts* p = s.services.prompts;
        const auto answer =
            p ? p->password_box(s.message_text(kPasswordPrompt), s.message_text(281)) : std::nullopt;
        // No prompts service, a cancelled box and a wrong answer are all refused alike with
        // message 236.
        if (!answer || !secret_matches(s.services.settings, Secret::ExpertPassword, *answer)) {
            if (p) p->message(s.message_text(236));
            // Triggering a checkable action toggles its tick, so the ticks are set back from the
            // unchanged mode.
            show_expert_ticks();
            return;
        }
        s.settings.expert_mode = 1;
        if (s.services.settings)
            s.services.settings->save_setting(kAppTitle, QStringLiteral("Parameter"),
                                              QStringLiteral("Expert"), QStringLiteral("1"));
    }
    show_expert_ticks();
}

// Turning expert mode off needs no password and is stored at once.
void Vergleichen::mnu_expert_aus_Click() {
    Session& s = session_;
    s.settings.expert_mode = 0;
    if (s.services.settings)
        s.services.settings->save_setting(kAppTitle, QStringLiteral("Parameter"), QStringLiteral("Expert"),
                                          QStringLiteral("0"));
    show_expert_ticks();
}

void Vergleichen::show_result(const ComparisonView& view) {
    // Failed leaves the window untouched; Refused closes it through reject after the comparison
    // has shown its message.
    switch (view.outcome) {
    case ComparisonView::Outcome::Failed:
        return;
    case ComparisonView::Outcome::Refused:
        reject();
        return;
    case ComparisonView::Outcome::Listed:
        break;
    }
    // Two lists name both columns; a comparison against the decoder only the right one.
    list_names_ = {};
    // The names are cleared first, so a decoder comparison following a two-list one prints the
    // default column header.
    if (!view.left_heading.isEmpty()) list_names_ = {view.left_heading, view.right_heading};
    for (int i = 0; i < 2; ++i) {
        const QString& heading = i == 0 ? view.left_heading : view.right_heading;
        if (heading.isEmpty()) continue;
        // A file name has no blank to wrap at: cut in the middle, whole in the tool tip.
        Label1[i]->setText(
            QFontMetrics(Label1[i]->font()).elidedText(heading, Qt::ElideMiddle, Label1[i]->width()));
        Label1[i]->setToolTip(heading);
    }
    List1->clear();
    List1->addItems(view.lines);
    // The main window's identification labels are hidden after every listed comparison, and
    // CV_Zeile gets its own name as text.
    if (main_) {
        main_->Programm_Kennung->setText(QString());
        main_->Programm_Kennung->setVisible(false);
        main_->CV_Zeile->setText(QStringLiteral("CV_Zeile"));
        main_->CV_Zeile->setVisible(false);
    }
}

void Vergleichen::mnu_saved_Click() {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    if (!p) return;
    // The stored list path is cleared before the dialog opens, so it stays empty even when the
    // user cancels.
    s.files.list_file_path.clear();
    const auto path = p->open_file({QString(), vehicle_list_folder(), kPattern, kPattern});
    if (!path) return; // cancelled: nothing to say
    // An empty answer, or the filter returned unchanged, is told with message 223 and compares
    // nothing.
    if (path->isEmpty() || *path == kPattern) {
        p->message(s.message_text(223));
        return;
    }
    show_result(compare_list_with_decoder(s, *path, measure()));
}

void Vergleichen::mnu_saved_2_Click() {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    if (!p) return;
    QString paths[2];
    for (int i = 0; i < 2; ++i) {
        // Messages 438 and 439 title the first and second choice; cancelling either stops before
        // anything is read.
        const auto path = p->open_file({s.message_text(438 + i), vehicle_list_folder(), kPattern, kPattern});
        if (!path) return; // cancelled: nothing to say
        if (path->isEmpty() || *path == kPattern) {
            p->message(s.message_text(223));
            return;
        }
        paths[i] = *path;
    }
    show_result(open_two_files(s, paths[0], paths[1], measure()));
}

void Vergleichen::standard_entry_Click(StandardEntry entry) {
    show_result(compare_standard_list(session_, entry, measure()));
}

QStringList comparison_print_lines(const Session& s, const QString& heading, const QStringList& lines,
                                   const TextWidth& width, const std::array<QString, 2>& list_names) {
    // The first name alone decides: show_result stores both names only when the left heading is
    // non-empty.
    const bool two_lists = !list_names[0].isEmpty();
    QStringList out{heading,
                    QString(),
                    QString(),
                    QString(),
                    two_lists ? two_column_line(list_names[0], list_names[1], width)
                              : two_column_line(s.message_text(444), s.caption_text(816), width),
                    QString()};
    // Message 838 stands in front of an empty difference list, so the printout never ends at the
    // header.
    if (lines.isEmpty()) out << s.message_text(kNothingCompared);
    return out + lines;
}

// The heading comes from an input box, and a cancelled or empty answer prints nothing. The lines
// are read back from the list as shown, then printed in the list's font.
void Vergleichen::Command2_Click() {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    if (!p) return;
    const auto heading = p->input_box(s.message_text(292), QString(), QString());
    if (!heading || heading->isEmpty()) return;
    QStringList lines;
    for (int i = 0; i < List1->count(); ++i)
        lines << List1->item(i)->text();
    print_lines_or_report(s, comparison_print_lines(s, *heading, lines, measure(), list_names_), true,
                          List1->font());
    // After printing, the first row is selected when the list has one.
    if (List1->count() > 0) List1->setCurrentRow(0);
}

// The factory captures the main window, so every dialog made under "Vergleichen" hides that
// window's labels.
void install_compare(Hauptform& form) {
    Hauptform* main = &form;
    form.session().dialogs.add(QStringLiteral("Vergleichen"), [main](Session& session) {
        return std::make_unique<Vergleichen>(session, main);
    });
}

} // namespace velmor
