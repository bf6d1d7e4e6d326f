#pragma once
#include "speed_curves.h"

#include "link/link_controls.h"

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace velmor {

struct Session;
class Fahrstufen;

// The chart of a speed-step editor: axes, labels and the 28 squares, in chart units
// (x -10..400 from the left, y from the scale's top down to -10).
class SpeedChart : public QWidget {
    Q_OBJECT
  public:
    explicit SpeedChart(Fahrstufen& form);
    // Chart units at a point of the widget, and back.
    double chart_y(int pixel_y) const;
    QPointF pixel(double x, double y) const;
    // The square under a point, or -1.
    int square_at(const QPoint& p) const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    Fahrstufen& form_;
    int dragged_ = -1;
};

// The speed-step table editor: the decoder's 28 steps as squares to drag, type or compute; Accept
// leaves the changed steps waiting to be written (CV table column 15, marked in the main list).
// The firmware-4 twin ("FahrstufenF5") works on the 16-bit table of that firmware on a fixed
// scale of 120 and has no compare view.
class Fahrstufen : public QDialog {
    Q_OBJECT
  public:
    enum class Kind { Standard, Firmware4 };
    // main_window: the main window's controls (may be null).
    Fahrstufen(Session& session, Kind kind, std::unique_ptr<LinkControls> main_window,
               QWidget* parent = nullptr);
    ~Fahrstufen() override;

    QMenuBar* menu_bar = nullptr;
    QMenu* mnu_tabelle = nullptr;
    QAction* mnu_standart = nullptr;
    QAction* mnu_E_FS1 = nullptr;
    QAction* mnu_E_FS28 = nullptr;
    QAction* mnu_E_FS1_28 = nullptr;
    QAction* mnu_E_FS_1_14_28 = nullptr;
    QAction* mnu_log = nullptr;
    QAction* mnu_expo = nullptr;
    QAction* mnu_ueberhoeht = nullptr;
    SpeedChart* chart = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QPushButton* Zuruecksetzen = nullptr;
    QPushButton* Uebernehmen = nullptr;
    QPushButton* Abbrechen = nullptr;

    // Square j is step j + 1; a negative top marks a square not yet placed.
    SquareTops tops{};
    bool expo_applied = false;
    bool log_applied = false;

    Kind kind() const { return kind_; }
    bool compare_view() const;
    int speed_max() const;
    int selected_square() const;
    QString chart_title() const;
    int chart_top() const { return kind_ == Kind::Firmware4 ? 140 : 200; }

    void drawbargraph();
    // The step's value waits to be written; one equal to the decoder's withdraws what waited.
    void cv_uebernehmen(int step, int value);
    void Form_Load();
    void Combo1_Click();
    void Text1_Change();
    void Text1_KeyPress(int key);
    void p_MouseDown(int index);
    void Form_DragOver(int index, double y);
    void Form_DragDrop(int index, double y);
    void Uebernehmen_Click();
    void Zuruecksetzen_Click();
    void Abbrechen_Click();

    void mnu_standart_Click();
    void mnu_E_FS1_Click();
    void mnu_E_FS28_Click();
    void mnu_E_FS1_28_Click();
    void mnu_E_FS_1_14_28_Click();
    void mnu_log_Click();
    void mnu_expo_Click();
    void mnu_ueberhoeht_Click();

    // The close box and Escape act as Cancel.
    void reject() override;
    // The highest value the chart is drawn with.
    int scale_max() const { return scale_max_; }

  private:
    std::array<int, 29>& read_values();
    std::array<int, 29>& current_values();
    void show_value(const QString& text);
    void finish_window();
    // Asks for a value until it passes check (its message then shown) or the user leaves it empty.
    std::optional<double> ask(const QString& prompt,
                              const std::function<std::optional<QString>(double)>& check,
                              QString* typed = nullptr);
    // Steps 1 and 28 as the two-step, exponential and logarithmic curves ask them.
    std::optional<std::pair<double, double>> ask_end_steps();
    // Marks every step and takes the squares as current values (all curves but exp and log).
    void take_curve_values();
    void finish_curve(int type);
    CurveChecks checks() const;

    Session& session_;
    Kind kind_;
    std::unique_ptr<LinkControls> main_window_;
    bool closing_ = false;
    int scale_max_ = 168;
};

} // namespace velmor
