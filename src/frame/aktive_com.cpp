/*
 * Runs the port search dialog. Command1 probes every COM number from kFirstComPort to kLastComPort
 * by opening it and appends one line for each port that answers. A click on a line parses that
 * line's port number into chosen_port_. Command3 hands the number to the main window and points
 * the shared COM port at the configured number. Form_Load, run from the constructor, sets the
 * captions, empties the list and hides two main-window labels, so chosen_port_ starts at 0 and
 * Command3 refuses until a line is picked.
 */
#include "aktive_com.h"

#include "form_geometry.h"
#include "hauptform.h"
#include "session.h"

#include "platform/com_port.h"
#include "platform/prompts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace velmor {

QList<PortSearchLine> search_ports(const PortMap& map, const ComPort* own_port, const QString& available) {
    QList<PortSearchLine> lines;
    // The probe is its own ComPort over the same port map and is renumbered for each candidate; it
    // is closed right after a successful open, so each test starts from a closed port.
    ComPort probe(&map);
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        const QString device = map.device_for(n);
        // The port the program already holds open would fail a probe open, so it is listed under
        // its own label without being tested.
        if (own_port && own_port->is_open() && own_port->port_number() == n) {
            lines.append({n, QStringLiteral("COM %1 Kordax").arg(n), device});
            continue;
        }
        probe.set_port_number(n);
        // A port that fails to open yields no line at all.
        if (probe.open()) {
            lines.append({n, QStringLiteral("COM %1 ").arg(n) + available, device});
            probe.close();
        }
    }
    return lines;
}

// The number starts at index 4, right after "COM ". For example, "COM 12 ..." gives 1 and then 1 *
// 10 + 2 = 12, while "COM 3 ..." stops at the blank and gives 3. A line shorter than five
// characters, or one with no digit at index 4, gives 0.
int port_from_line(const QString& line) {
    if (line.size() < 5 || !line[4].isDigit()) return 0;
    int port = line[4].digitValue();
    if (line.size() > 5 && line[5] != u' ' && line[5].isDigit()) port = port * 10 + line[5].digitValue();
    return port;
}

Aktive_COM::Aktive_COM(Hauptform& main_window, QWidget* parent) : QDialog(parent), main_(main_window) {
    setObjectName(QStringLiteral("Aktive_COM"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 120, 3255, 3180);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 3600, 120, 1935, 495);
    Command3 = new QPushButton(this);
    place(Command3, "Command3", 3600, 1440, 1935, 495);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 3600, 2805, 1935, 495);
    setFixedSize(twips(5700), twips(3420));

    connect(Command1, &QPushButton::clicked, this, &Aktive_COM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &Aktive_COM::Command3_Click);
    // Both signals reach List1_Click: currentRowChanged covers keyboard moves, and itemClicked
    // covers a click on the row that is already current, which emits no row change.
    connect(List1, &QListWidget::currentRowChanged, this, &Aktive_COM::List1_Click);
    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List1_Click(List1->row(item)); });
    Form_Load();
}

void Aktive_COM::Form_Load() {
    const Session& s = main_.session();
    setWindowTitle(u' ' + s.caption_text(2));
    Command1->setText(u' ' + s.caption_text(3));
    Command2->setText(u' ' + s.caption_text(4));
    Command3->setText(u' ' + s.caption_text(5));
    List1->clear();
    main_.Programm_Kennung->setText(QString());
    main_.Programm_Kennung->setVisible(false);
    main_.CV_Zeile->setText(QStringLiteral("CV_Zeile"));
    main_.CV_Zeile->setVisible(false);
    chosen_port_ = 0;
}

void Aktive_COM::Command1_Click() {
    const Session& s = main_.session();
    // Without a port map there is nothing to probe, so the search does nothing and shows no
    // message.
    if (!s.services.port_map) return;
    // Each search appends its lines to those already listed.
    for (const PortSearchLine& line :
         search_ports(*s.services.port_map, s.services.com, s.caption_text(341))) {
        // The device goes only into the tooltip; the shown text is what port_from_line parses
        // later.
        auto* item = new QListWidgetItem(line.text, List1);
        item->setToolTip(line.device);
    }
}

void Aktive_COM::List1_Click(int row) {
    // Row -1 (cleared list) and rows past the end leave chosen_port_ as it was.
    if (row < 0 || row >= List1->count()) return;
    chosen_port_ = port_from_line(List1->item(row)->text());
}

void Aktive_COM::Command3_Click() {
    Session& s = main_.session();
    // A value of 0 means no line was picked, or the picked line had no readable number; the dialog
    // then stays open.
    if (chosen_port_ <= 0) {
        if (s.services.prompts) s.services.prompts->message(s.message_text(244));
        return;
    }
    // Port n selects entry n - 1 of the main window's COM list. The shared port is then closed and
    // renumbered from settings.com_port, not from chosen_port_ directly.
    main_.select_com_entry(chosen_port_ - 1);
    if (ComPort* com = s.services.com) {
        if (com->is_open()) com->close();
        com->set_port_number(s.settings.com_port);
    }
    s.main_list.setStringList({});
    accept();
}

} // namespace velmor
