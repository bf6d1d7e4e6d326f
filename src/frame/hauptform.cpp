/*
 * Builds and runs the main window: fixed controls placed in twips, a menu bar built from the
 * kMainMenu table, four timers, and handlers that act on the shared Session (settings, main list,
 * CV table and service objects). Menu entries are kept by name in actions_ and menus_, so other
 * code finds them through action and menu. Each entry's receiver count is recorded as it is made,
 * so entries that nothing connected later can be disabled. Closing and port changes are held back
 * while the session reports an exchange in progress.
 */
#include "hauptform.h"

#include "aktive_com.h"
#include "closing.h"
#include "form_geometry.h"
#include "frm_splash.h"
#include "launchers.h"
#include "main_menu_table.h"
#include "session.h"

#include "platform/com_port.h"
#include "platform/prompts.h"
#include "platform/waits.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace velmor {

namespace {
constexpr int kDesignClientWidth = 15030;
constexpr int kDesignClientHeight = 8970;
} // namespace

// The order matters: wire_handlers looks up actions made by build_menu and controls made by
// build_controls. fit_labels needs the widths recorded while the labels were built.
Hauptform::Hauptform(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("Hauptform"));
    setWindowTitle(QStringLiteral("Velmor Decoder Daten einlesen"));
    build_controls();
    build_menu();
    build_timers();
    wire_handlers();
    fit_labels();
    // The client area is fixed at the designed size; size_window may widen it later.
    centralWidget()->setFixedSize(twips(kDesignClientWidth), twips(kDesignClientHeight));
}

Hauptform::~Hauptform() = default;

int Hauptform::twips(int t) const {
    return velmor::twips(t);
}

QAction* Hauptform::action(const QString& name) const {
    return actions_.value(name, nullptr);
}
QMenu* Hauptform::menu(const QString& name) const {
    return menus_.value(name, nullptr);
}
QStringList Hauptform::action_names() const {
    return actions_.keys();
}

// Gives how many connections the entry's triggered signal has.
int Hauptform::triggered_receivers(const QAction* a) const {
    // Reached through a derived class, the count works on any object.
    const auto receivers = &Hauptform::receivers;
    return (a->*receivers)(SIGNAL(triggered(bool)));
}

// An entry is disabled when its receiver count has not grown past the count taken in build_menu,
// meaning no handler was connected afterwards. Separators and submenu entries are left alone. It
// only sees connections made before it runs.
void Hauptform::disable_entries_without_command() {
    for (QAction* a : std::as_const(actions_))
        if (!a->isSeparator() && !a->menu() && triggered_receivers(a) <= menu_receivers_.value(a))
            a->setEnabled(false);
}

// Index i holds the box of weight 1 << i, in the order the boxes were built.
std::array<QCheckBox*, 8> Hauptform::bit_boxes() const {
    return {Check1, Check2, Check4, Check8, Check16, Check32, Check64, Check128};
}

void Hauptform::build_controls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    auto line_edit = [&](const char* name, const char* text, int l, int t, int wd, int h, bool locked) {
        auto* e = new QLineEdit(QString::fromUtf8(text), client);
        e->setReadOnly(locked);
        place(e, name, l, t, wd, h);
        return e;
    };
    auto label = [&](const char* name, const QString& text, int l, int t, int wd, int h, bool bold) {
        auto* lb = new QLabel(text, client);
        if (bold) {
            QFont f = lb->font();
            f.setBold(true);
            lb->setFont(f);
        }
        // Captions taller than 300 twips (the two-line ones, 435) wrap; fit_labels leaves these at
        // their designed width.
        lb->setWordWrap(h > 300);
        lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(lb, name, l, t, wd, h);
        // Stored in pixels after placing, as the floor fit_labels never shrinks below.
        design_label_widths_.insert(lb, lb->width());
        return lb;
    };

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);

    Line1 = new QFrame(client);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    place(Line1, "Line1", 0, 0, 14640, 30);

    List1 = new QListView(client);
    // The list shows the session's main list directly; clearing that model empties it.
    List1->setModel(&session_.main_list);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setFont(courier);
    place(List1, "List1", 120, 1200, 3015, 5910);

    CV_Nummer = new QComboBox(client);
    CV_Nummer->setEnabled(false);
    CV_Nummer->setEditable(true);
    place(CV_Nummer, "CV_Nummer", 3840, 1200, 735, 315);

    CV_Wert = line_edit("CV_Wert", "??", 4680, 1200, 495, 285, true);
    CV_Wert->setEnabled(false);
    CV_Fabrik = line_edit("CV_Fabrik", "0", 5880, 1200, 495, 285, true);
    CV_Fabrik->setEnabled(false);
    Grenzwert = line_edit("Grenzwert", "0", 6480, 1200, 3375, 285, true);
    Grenzwert->setEnabled(false);

    Bezeichnung = new QPlainTextEdit(client);
    Bezeichnung->setReadOnly(true);
    Bezeichnung->setFont(courier);
    Bezeichnung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(Bezeichnung, "Bezeichnung", 8160, 1800, 6765, 855);

    Zusatz_Text = new QPlainTextEdit(QStringLiteral("Text1"), client);
    Zusatz_Text->setReadOnly(true);
    Zusatz_Text->setFont(courier);
    Zusatz_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    Zusatz_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Zusatz_Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QPalette p = Zusatz_Text->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
        p.setColor(QPalette::Text, Qt::black);
        Zusatz_Text->setPalette(p);
    }
    place(Zusatz_Text, "Zusatz_Text", 4200, 2880, 10845, 5835);

    Errechneter_Wert = line_edit("Errechneter_Wert", "0", 3360, 5520, 495, 285, true);
    Errechneter_Wert->setVisible(false);

    const std::array<QCheckBox**, 8> boxes = {&Check1,  &Check2,  &Check4,  &Check8,
                                              &Check16, &Check32, &Check64, &Check128};
    const std::array<int, 8> tops = {3000, 3285, 3600, 3885, 4200, 4485, 4800, 5085};
    for (int i = 0; i < 8; ++i) {
        // For i = 3 the weight is 8: caption "8", name "Check8", top 3885 twips.
        const int weight = 1 << i;
        auto* c = new QCheckBox(QString::number(weight), client);
        c->setEnabled(false);
        // The temporary text lasts until place returns, and place copies it into the object name.
        place(c, qPrintable(QStringLiteral("Check%1").arg(weight)), 3360, tops[i], 800, 255);
        *boxes[i] = c;
    }

    Servo_Addr = line_edit("Servo_Addr", "0", 3960, 1200, 615, 285, false);
    Servo_Addr->setVisible(false);

    Enter_Taste = new QPushButton(QString(QChar(0x21B5)), client);
    {
        QFont f = Enter_Taste->font();
        f.setBold(true);
        Enter_Taste->setFont(f);
    }
    place(Enter_Taste, "Enter_Taste", 5280, 1200, 495, 300);
    Enter_Taste->setVisible(false);

    Start = new QPushButton(QStringLiteral("Alle CVs einlesen"), client);
    place(Start, "Start", 120, 7440, 3855, 375);
    Alle_speichern = new QPushButton(QStringLiteral("Alle geänderten CVs in den Decoder speichern"), client);
    place(Alle_speichern, "Alle_speichern", 120, 7920, 3855, 375);
    Alle_speichern->setEnabled(false);
    Einzelne_speichern = new QPushButton(QStringLiteral("Diese CV in den Decoder speichern"), client);
    place(Einzelne_speichern, "Einzelne_speichern", 120, 8400, 3855, 375);
    Einzelne_speichern->setEnabled(false);

    COM = new QComboBox(client);
    for (int n = 1; n <= 31; ++n)
        COM->addItem(QStringLiteral("COM%1").arg(n));
    // Entry n - 1 is COMn, which COM_Click relies on; index -1 starts with no port chosen.
    COM->setCurrentIndex(-1);
    place(COM, "COM", 2880, 555, 975, 315);

    DCC1 = line_edit("DCC1", "??", 2880, 200, 975, 285, true);
    DCC2 = line_edit("DCC2", "??", 6120, 240, 855, 285, true);
    DCC2->setVisible(false);

    Label1 = label("Label1", QStringLiteral("Serielle Schnittstelle:"), 800, 600, 1935, 195, true);
    Label2 = label("Label2", QStringLiteral("CV"), 4080, 840, 285, 195, true);
    Label3[0] = label("Label3_0", QStringLiteral("Aktueller Wert "), 4560, 720, 795, 435, false);
    Label3[1] = label("Label3_1", QStringLiteral("Fabrik Wert "), 5760, 720, 1020, 435, false);
    // The address captions end at their fields, leaving room on the left for longer wordings.
    Label4[0] = label("Label4_0", QStringLiteral("DCC Adresse 1:"), 1080, 240, 1710, 195, true);
    Label4[1] = label("Label4_1", QStringLiteral("DCC Adresse 2:"), 4320, 240, 1710, 195, true);
    for (QLabel* l : Label4)
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label4[1]->setVisible(false);
    Label5 = label("Label5", QStringLiteral("Bezeichnung"), 10560, 1440, 930, 195, false);
    // Two lines like the value captions beside it: longer wordings stay clear of the summary line.
    Label6 = label("Label6", QStringLiteral("Mögliche Werte"), 6840, 720, 1155, 435, false);
    Label7 = label("Label7", QStringLiteral("Einzelne Werte         Erklärung zu den einzelnen Werten:"),
                   3240, 2640, 4020, 195, false);
    // Like the address captions, it ends at its field and may take the room up to the list.
    Label8 = label("Label8", QStringLiteral("Adresse"), 3150, 1250, 785, 255, true);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label8->setVisible(false);
    var_Text = label("var_Text", QString(), 3840, 1605, 3855, 975, false);
    {
        QPalette p = var_Text->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        var_Text->setPalette(p);
    }
    Programm_Kennung = label("Programm_Kennung", QStringLiteral("P"), 7320, 240, 165, 240, true);
    {
        QPalette p = Programm_Kennung->palette();
        p.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
        Programm_Kennung->setPalette(p);
    }
    Programm_Kennung->setVisible(false);
    CV_Zeile = label("CV_Zeile", QString(), 8160, 600, 45, 195, false);
    CV_Zeile->setVisible(false);
}

void Hauptform::fit_labels() {
    // Texts in another font or language may need more room than designed; never less.
    for (auto it = design_label_widths_.cbegin(); it != design_label_widths_.cend(); ++it) {
        // Wrapping captions are skipped. The others grow to their size hint: a designed 70-pixel
        // label whose text needs 90 becomes 90, one needing 50 stays 70.
        QLabel* l = it.key();
        if (l->wordWrap()) continue;
        l->resize(std::max(it.value(), l->sizeHint().width()), l->height());
    }
}

void Hauptform::build_menu() {
    QMenuBar* bar = menuBar();
    // Parents by depth: [0] is the bar (null), then the open menus.
    QMenu* parents[4] = {nullptr, nullptr, nullptr, nullptr};
    const int count = static_cast<int>(std::size(kMainMenu));
    for (int i = 0; i < count; ++i) {
        const MenuSpec& m = kMainMenu[i];
        const QString name = QString::fromLatin1(m.name);
        const QString caption = QString::fromUtf8(m.caption);
        // An entry opens a submenu when the next entry is deeper. A depth-0 entry followed by a
        // depth-1 entry becomes a menu on the bar and parents[1], so the deeper entries land in
        // it.
        const bool opens_submenu = i + 1 < count && kMainMenu[i + 1].depth > m.depth;
        QAction* act = nullptr;
        if (opens_submenu) {
            QMenu* sub = m.depth == 0 ? bar->addMenu(caption) : parents[m.depth]->addMenu(caption);
            sub->setObjectName(name);
            menus_.insert(name, sub);
            parents[m.depth + 1] = sub;
            act = sub->menuAction();
        } else if (caption == u"-") {
            act = parents[m.depth]->addSeparator();
        } else {
            act = m.depth == 0 ? bar->addAction(caption) : parents[m.depth]->addAction(caption);
            // An empty shortcut string means none.
            if (*m.shortcut) act->setShortcut(QKeySequence(QString::fromLatin1(m.shortcut)));
        }
        act->setObjectName(name);
        act->setVisible(!(m.flags & Hidden));
        act->setEnabled(!(m.flags & Disabled));
        actions_.insert(name, act);
        // The count taken here is the baseline disable_entries_without_command compares against.
        menu_receivers_.insert(act, triggered_receivers(act));
    }
    for (const char* lang : {"mnu_german", "mnu_dutch", "mnu_english", "mnu_spanisch", "mnu_franz"})
        actions_.value(QString::fromLatin1(lang))->setCheckable(true);
}

void Hauptform::build_timers() {
    // The intervals pass through scaled_ms; no timer is started here.
    auto timer = [this](const char* name, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(scaled_ms(ms));
        return t;
    };
    Timer1 = timer("Timer1", 5000);
    Timer2 = timer("Timer2", 750);
    Timer3 = timer("Timer3", 100);
    Timer4 = timer("Timer4", 200);
}

void Hauptform::size_window() {
    const int design_width = twips(kDesignClientWidth);
    // The window is sized for an outer width of 1024 pixels at 96 dpi (1024 * 15 twips), less the
    // frame.
    const int outer_width = twips(1024 * 15);
    const int frame = frameGeometry().width() - geometry().width();
    // The client never gets narrower than designed. At 96 dpi the design is 1002 pixels; with a
    // 16-pixel frame the client becomes 1008 and delta is 6.
    const int client_width = std::max(design_width, outer_width - frame);
    const int delta = client_width - design_width;
    centralWidget()->setFixedSize(client_width, twips(kDesignClientHeight));
    for (QWidget* w : std::initializer_list<QWidget*>{Bezeichnung, Zusatz_Text, Line1}) {
        // Designed widths are recorded on the first call, so repeated calls widen from the design
        // and do not add up.
        if (!design_widths_.contains(w)) design_widths_.insert(w, w->width());
        w->resize(design_widths_.value(w) + delta, w->height());
    }
}

void Hauptform::wire_handlers() {
    // activated fires only on a user choice, not on setCurrentIndex, so the restore in COM_Click
    // does not call it again.
    connect(COM, &QComboBox::activated, this, [this] { COM_Click(); });
    COM->installEventFilter(this);
    connect(CV_Nummer, &QComboBox::activated, this, [this] {
        // The procedure may be unset, in which case a choice does nothing.
        if (session_.procedures.CV_Nummer_Click) session_.procedures.CV_Nummer_Click();
    });
    const std::pair<const char*, void (Hauptform::*)()> handlers[] = {
        {"mnu_german", &Hauptform::mnu_german_Click},   {"mnu_dutch", &Hauptform::mnu_dutch_Click},
        {"mnu_english", &Hauptform::mnu_english_Click}, {"mnu_spanisch", &Hauptform::mnu_spanisch_Click},
        {"mnu_franz", &Hauptform::mnu_franz_Click},     {"mnu_com", &Hauptform::mnu_com_Click},
        {"mnu_clear", &Hauptform::mnu_clear_Click},     {"mnu_cv_datei", &Hauptform::mnu_cv_datei_Click},
    };
    // Each entry is found by name; the connections made here raise its receiver count above the
    // baseline.
    for (const auto& [name, handler] : handlers)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    for (const Launcher& l : launchers()) {
        const QString name = QString::fromLatin1(l.menu_entry);
        // The name is captured by value, so each entry runs its own launcher.
        connect(action(name), &QAction::triggered, this, [this, name] { run_launcher(session_, name); });
    }
}

bool Hauptform::event(QEvent* e) {
    // Only the first activation moves focus to Start; later ones leave focus where it is.
    if (e->type() == QEvent::WindowActivate && !first_activation_done) {
        first_activation_done = true;
        Start->setFocus();
    }
    return QMainWindow::event(e);
}

namespace {
bool is_ctrl_x(const QEvent* e) {
    const auto* k = static_cast<const QKeyEvent*>(e);
    return k->key() == Qt::Key_X && (k->modifiers() & Qt::ControlModifier);
}
} // namespace

bool Hauptform::eventFilter(QObject* watched, QEvent* e) {
    if (watched == COM) {
        // Ctrl+X belongs to the exit command, except in the port chooser.
        if (e->type() == QEvent::ShortcutOverride && is_ctrl_x(e)) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<const QKeyEvent*>(e);
            // Ctrl+X is turned into 24. Other keys give their first typed character; keys without
            // text give 0 and are not passed on.
            const int code = is_ctrl_x(e) ? 24 : (k->text().isEmpty() ? 0 : k->text().at(0).unicode());
            if (code) COM_KeyPress(code);
            // Only Ctrl+X is consumed; other keys still reach the combo box.
            if (code == 24) return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void Hauptform::closeEvent(QCloseEvent* e) {
    // Ignored first, so the window stays open on every path that does not accept.
    e->ignore();
    // Not in the middle of an exchange: its waits serve this event.
    if (session_.unit_busy()) return;
    if (session_.procedures.close_box) {
        // When the session has a close procedure, it alone decides, and the check below is
        // skipped.
        session_.procedures.close_box();
        return;
    }
    // Form_QueryUnload returns true to keep the window open.
    if (!Form_QueryUnload()) e->accept();
}

bool Hauptform::Form_QueryUnload() {
    const CloseVerdict verdict = close_check(session_.cv_table);
    // Without a prompts service the warning is not shown and the program ends.
    if (verdict.warn && session_.services.prompts) {
        const Answer a =
            session_.services.prompts->message(close_warning_text(session_, verdict.text),
                                               Buttons::RetryCancel, Icon::Exclamation, kAppTitle, 1);
        // Retry keeps the program running; any other answer ends it.
        if (a == Answer::Retry) return true;
    }
    session_.end_program();
    return false;
}

void Hauptform::COM_Click() {
    Session& s = session_;
    if (s.unit_busy()) {
        // Not under a running exchange: the port stays as it is.
        COM->setCurrentIndex(s.settings.com_port - 1);
        return;
    }
    // The open port is closed and renumbered, the main list is emptied, and the choice is saved
    // under Com_Port.
    s.settings.com_port = COM->currentIndex() + 1;
    if (ComPort* com = s.services.com) {
        if (com->is_open()) com->close();
        com->set_port_number(s.settings.com_port);
    }
    s.main_list.setStringList({});
    save_setting(QStringLiteral("Com_Port"), QString::number(s.settings.com_port));
}

void Hauptform::select_com_entry(int index) {
    // Out-of-range indexes are ignored; a valid one takes the same path as a user choice.
    if (index < 0 || index >= COM->count()) return;
    COM->setCurrentIndex(index);
    COM_Click();
}

void Hauptform::COM_KeyPress(int key_ascii) {
    if (key_ascii != 24) return;
    // A window is made only when none is held; later presses show and raise the same one.
    if (!splash_) splash_ = new frmSplash(session_);

    splash_->show();
    splash_->raise();
    splash_->activateWindow();
}

frmSplash* Hauptform::version_window() const {
    return static_cast<frmSplash*>(splash_.data());
}

void Hauptform::mnu_com_Click() {
    if (session_.unit_busy()) return; // the search opens every port
    // The dialog runs modally and is destroyed when this method returns.
    Aktive_COM dialog(*this);
    dialog.exec();
}

// Returns the window to its state before a decoder was read. The store and save entries are turned
// off, reset and Start are turned on, and decoder_read is cleared.
void Hauptform::mnu_clear_Click() {
    for (const char* name : {"mnu_fahrstufen", "mnu_standart", "mnu_fzg"})
        action(QLatin1String(name))->setEnabled(false);
    action(QStringLiteral("mnu_reset"))->setEnabled(true);
    Alle_speichern->setEnabled(false);
    Einzelne_speichern->setEnabled(false);
    CV_Nummer->setEnabled(false);
    CV_Wert->setEnabled(false);
    CV_Fabrik->setEnabled(false);
    Grenzwert->setEnabled(false);
    CV_Wert->setReadOnly(true);
    session_.main_list.setStringList({});
    for (QLabel* l : {Programm_Kennung, CV_Zeile}) {
        l->setText(QString());
        l->setVisible(false);
    }
    for (const char* name : {"mnu_save", "mnu_save_as", "mnu_FzCVdrucken"})
        action(QLatin1String(name))->setEnabled(false);
    session_.flags.decoder_read = false;
    Start->setEnabled(true);
}

void Hauptform::mnu_cv_datei_Click() {
    // Nothing is shown when no prompts service is set.
    if (session_.services.prompts)
        session_.services.prompts->message(decoder_info_text(session_), Buttons::Ok, Icon::None, kAppTitle);
}

} // namespace velmor
