/*
 * Lists the saved vehicle lists (*.vmr) of the vehicle list folder and reads the chosen ones to
 * mark each with its model code. The constructor builds the widgets and runs Form_Load, which
 * fills folder_ and names_ and copies up to 200 names into the caller's array at slots 1 to 200.
 * Command3_Click relies on that state: list row i stands for names_[i], and it writes the
 * annotated names back into the same slots before rebuilding the list. The caller's array keeps
 * these names after the dialog closes.
 */
#include "change_cv_listen.h"

#include "saved_lists.h"

#include "frame/cv_list_format.h"
#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/prompts.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

namespace velmor {

QString annotated_list_name(const QString& name, const QString& model_line) {
    // Example: "a.vmr" (5 characters) becomes 50 characters wide, so a model line "VM05 ..." gives
    // the name, 45 blanks and "VM05"; a 60-character name gets two blanks and then the code.
    const QString padded = name.size() < 50 ? name.leftJustified(50) : name + QStringLiteral("  ");
    return padded + model_line.left(4);
}

std::optional<QString> model_line_of(const QStringList& lines) {
    std::optional<QString> found;
    // No break, so a later "VM" line replaces an earlier one; with no such line the result stays
    // empty.
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("VM"))) found = l;
    return found;
}

Change_CV_Listen::Change_CV_Listen(Session& session, SavedListNames& saved_list_names, QWidget* parent)
    : QDialog(parent), s_(session), saved_list_names_(saved_list_names) {
    setObjectName(QStringLiteral("Change_CV_Listen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 120, 6615, 4215);
    // Several lists can be selected, and Command3_Click reads each selected row.
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A fixed-width font keeps the padded names of annotated_list_name aligned, so the model codes
    // form a column.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    List1->setFont(fixed);
    Label1 = new QLabel(QStringLiteral("Welche CV?"), this);
    place(Label1, "Label1", 6915, 165, 1575, 255);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    place(Text1, "Text1", 8520, 120, 735, 315);
    Label2 = new QLabel(QStringLiteral("Wert"), this);
    place(Label2, "Label2", 6915, 645, 1575, 255);
    Text2 = new QLineEdit(QStringLiteral("0"), this);
    place(Text2, "Text2", 8520, 600, 735, 315);
    Command3 = new QPushButton(QStringLiteral("Dateien einlesen"), this);
    place(Command3, "Command3", 6915, 3000, 2340, 375);
    Command1 = new QPushButton(QStringLiteral("Ändern"), this);
    place(Command1, "Command1", 6915, 3480, 2340, 375);
    Command2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    place(Command2, "Command2", 6915, 3960, 2340, 375);
    setFixedSize(twips(9375), twips(4455));

    connect(Command3, &QPushButton::clicked, this, &Change_CV_Listen::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Change_CV_Listen::Command2_Click);
    Form_Load();
}

void Change_CV_Listen::message(const QString& text) {
    if (Prompts* p = s_.services.prompts) p->message(text);
}

void Change_CV_Listen::Form_Load() {
    setWindowTitle(s_.caption_text(82));
    Command1->setText(s_.caption_text(83));
    Command2->setText(s_.caption_text(84));
    Command3->setText(s_.caption_text(85));
    Label1->setText(s_.caption_text(86));
    Label2->setText(s_.caption_text(87));
    folder_ = vehicle_list_folder();
    names_ =
        QDir(folder_).entryList({QStringLiteral("*.vmr")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                QDir::Name | QDir::IgnoreCase);
    List1->clear();
    List1->addItems(names_);
    auto& stored = saved_list_names_;
    // Slot 0 is left as it is; names past the 200th are shown but not stored.
    for (int k = 0; k < names_.size() && k < kStoredNames; ++k)
        stored[k + 1] = names_[k];
}

void Change_CV_Listen::Command3_Click() {
    auto& stored = saved_list_names_;
    QSet<QString> models;
    int rows = 0;
    for (int i = 0; i < List1->count(); ++i) {
        if (!List1->item(i)->isSelected()) continue;
        // value(i) gives an empty name for a row past names_, instead of reading out of range.
        const QString path = QDir(folder_).filePath(names_.value(i));
        const TextReadResult file = read_text_lines(path);
        if (!file.ok) {
            message(cannot_open_text(s_.texts.var_texts, path, false) + QStringLiteral("\r\n") +
                    List1->item(i)->text());
            // The remaining selected files are not read, but the list is still rebuilt from what
            // was annotated so far.
            break;
        }
        for (const QString& l : file.lines)
            if (l.startsWith(QStringLiteral("VM")) && rows < kStoredNames - 1) {
                ++rows;
                models.insert(l.left(4));
            }
        const auto model = model_line_of(file.lines);
        // i < kStoredNames keeps i + 1 within slots 1 to 200.
        if (model && i < kStoredNames) stored[i + 1] = annotated_list_name(names_[i], *model);
    }
    // Lists of different models cannot take the same change.
    if (models.size() > 1) message(s_.message_text(183) + QStringLiteral("\r\n\r\n") + s_.message_text(184));
    // The rebuilt list keeps the row order: slots 1 to n hold names_[0] to names_[n-1], possibly
    // annotated, followed by any names past the 200th, so row i still maps to names_[i].
    List1->clear();
    for (int k = 1; k <= kStoredNames && k <= names_.size(); ++k)
        List1->addItem(stored[k]);
    for (int k = kStoredNames; k < names_.size(); ++k)
        List1->addItem(names_[k]);
    // NoUpdate moves the current row without selecting it, so the cleared list starts with nothing
    // selected.
    if (List1->count() > 0) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void Change_CV_Listen::Command2_Click() {
    reject();
}

} // namespace velmor
