#pragma once
#include "evaluation_grid.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QTableWidget;

namespace velmor {

struct Session;

// Caption texts of a grid; rows: caption of row 1, the others follow it.
struct GridTexts {
    int window, heading_slots, heading_grid, line1, line2, line4, save, clear, cancel, clear_slots, rows;
    int closing_title;
};
GridTexts grid_texts(EvaluationKind kind);
// The heading of the column a slot chooses.
inline QColor chosen_heading_colour() {
    return {0, 255, 0};
}

// The notice that row 8 was taken away from the other columns (column c named).
void show_number_notice(Session& s, int column);

// The evaluation grid of the ZR module by vehicle class (G_Receiver) or by vehicle number
// (F_Receiver): eight slot_values above a grid of functions by class or number; Save writes it.
class Receiver : public QDialog {
    Q_OBJECT
  public:
    Receiver(Session& session, EvaluationKind kind, QListView* list = nullptr, QWidget* parent = nullptr);

    QTableWidget* Grid1 = nullptr;
    std::array<QComboBox*, 9> Platz{}; // G_Platz / F_Platz, slot_values 1..8
    std::array<QLabel*, 8> Label3{};   // "CV101".. over the slot_values
    std::array<QLabel*, 2> Label2{};
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 3> Label1{};
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // clear functions
    QPushButton* Command3 = nullptr; // cancel
    QPushButton* Command4 = nullptr; // clear slot_values
    QAction* mnu_help = nullptr;     // class grid only

    EvaluationKind kind() const { return kind_; }
    // Cell of row r (1..8), column c (1..columns).
    QString cell(int r, int c) const;
    void set_cell(int r, int c, const QString& text);
    ColumnCells column(int c) const;
    // The slot_values' chosen numbers; nullopt where the text names none.
    std::array<std::optional<int>, 9> slot_values() const;
    // What a save would write for the columns and slot_values, from the cells and the stored bytes.
    GridContent content() const;

    void Form_Load();
    void Grid1_DblClick(int r, int c);
    void Platz_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

  private:
    void colour_header(int c, bool chosen);
    int pick_command(int c, int command);
    // The battery question and, on Yes, the battery-warning dialog; nullopt after No.
    std::optional<BatteryAnswer> ask_battery();

    Session& s_;
    EvaluationKind kind_;
    QListView* list_;
    int module_version_ = 0;
    bool form_loaded_ = false;
    bool grid_loading_ = false;
    std::vector<ColumnCells> loaded_; // per column, as the load showed them
};

} // namespace velmor
