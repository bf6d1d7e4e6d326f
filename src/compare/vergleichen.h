#pragma once
#include "compare/comparisons.h"

#include <QDialog>
#include <array>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace velmor {

struct Session;
class Hauptform;

// The comparison window: a saved list, a model's standard list or two saved lists compared, the
// differing CVs in two columns, printed on request; and the expert mode that lifts the checks.
class Vergleichen : public QDialog {
    Q_OBJECT
  public:
    // main: the main window, whose identification labels a comparison hides (may be null).
    explicit Vergleichen(Session& session, Hauptform* main = nullptr, QWidget* parent = nullptr);

    QMenuBar* menu_bar = nullptr;
    QMenu* mnu_datei = nullptr;
    QAction* mnu_saved = nullptr;
    QAction* mnu_saved_2 = nullptr;
    QAction* mnu_velmor_zr_list = nullptr;
    QAction* mnu_VM07 = nullptr;
    QAction* mnu_VM08 = nullptr;
    QAction* mnu_VM05 = nullptr;
    QAction* mnu_VM06 = nullptr;
    QAction* mnu_VM04_neu = nullptr;
    QAction* mnu_VM04 = nullptr;
    QMenu* mnu_expert = nullptr;
    QAction* mnu_expert_ein = nullptr;
    QAction* mnu_expert_aus = nullptr;
    std::array<QLabel*, 2> Label1{};
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command2 = nullptr; // print
    QPushButton* Command1 = nullptr; // close

    void Command1_Click() { accept(); }
    void Command2_Click();
    void mnu_expert_ein_Click();
    void mnu_expert_aus_Click();
    void mnu_saved_Click();
    void mnu_saved_2_Click();
    void standard_entry_Click(StandardEntry entry);

    // The list's text width in twips, as the columns are measured.
    int text_width(const QString& text) const;
    TextWidth measure() const;

  private:
    void show_expert_ticks();
    void show_result(const ComparisonView& view);
    Session& session_;
    Hauptform* main_;
    std::array<QString, 2> list_names_; // the two lists compared last, as the headings show them
};

// The printed comparison: the heading, three empty lines, the column header, an empty line and the
// lines of the window (a line saying that nothing was compared when there are none). The column
// header names the two lists compared, or the decoder's and the file's values when none are given.
QStringList comparison_print_lines(const Session& s, const QString& heading, const QStringList& lines,
                                   const TextWidth& width, const std::array<QString, 2>& list_names = {});

// Registers the window under "Vergleichen".
void install_compare(Hauptform& form);

} // namespace velmor
