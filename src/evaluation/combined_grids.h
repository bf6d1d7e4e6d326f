#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace velmor {

struct Session;

enum class CombinedKind { GF, GPF };

// Rows of the grid, the heading row not counted: the number rows, a dashed row and eight function rows.
int combined_number_rows(CombinedKind kind);

// What a double-click on row r, column c (both from 1) writes into the cell; nothing where it
// changes nothing. `not_allowed` names the one long number the module does not take (512).
std::optional<QString> combined_double_click(CombinedKind kind, int r, int c, const QString& not_allowed);

// The grids for a class combined with a vehicle number (GF_Receiver) and for the long number
// (GPF_Receiver): cells are marked and cleared; nothing is read or written.
class CombinedReceiver : public QDialog {
    Q_OBJECT
  public:
    CombinedReceiver(Session& session, CombinedKind kind, QWidget* parent = nullptr);

    QTableWidget* Grid1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    QPushButton* Command1 = nullptr; // mark the current cell
    QPushButton* Command2 = nullptr; // clear the current cell
    QPushButton* Command3 = nullptr; // cancel

    QString cell(int r, int c) const;

    void Grid1_DblClick(int r, int c);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    void set_current(const QString& text);

    Session& s_;
    CombinedKind kind_;
};

} // namespace velmor
