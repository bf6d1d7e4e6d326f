#pragma once
#include "vehicle_settings.h"
#include "writing_dialog.h"

#include <QDialog>
#include <array>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace velmor {

struct Session;

// The flash timing of the four blue lights (on and off time per light), with a blinking preview,
// the CV table's and the factory values, and writing one light or all four.
class Blaulicht : public WritingDialog {
    Q_OBJECT
  public:
    explicit Blaulicht(Session& session, QWidget* parent = nullptr);

    // The controls of one light; their object names are the designed ones (CV34, Slider34,
    // Option1 ..., Blaulicht1, Fabrik1, Save1 for light 1).
    struct Light {
        QGroupBox* frame = nullptr;
        QLineEdit* first = nullptr;
        QLineEdit* second = nullptr;
        QSlider* first_slider = nullptr;
        QSlider* second_slider = nullptr;
        std::array<QLabel*, 2> value_labels{};
        std::array<QLabel*, 3> mode_titles{}; // the mode header's words
        std::array<QRadioButton*, 3> modes{}; // Blinkt, Immer Aus, Immer EIN
        QFrame* lamp = nullptr;
        QTimer* timer = nullptr;
        QPushButton* back = nullptr; // back to the CV table's values
        QPushButton* factory = nullptr;
        QPushButton* save = nullptr;
        // The values the mode "Blinkt" brings back; set by the load and the user's slider moves.
        int remembered_first = 0;
        int remembered_second = 0;
        std::optional<BlueMode> mode;
        bool lamp_on = false;
    };
    std::array<Light, 4> lights;
    QPushButton* Speichern = nullptr; // write all
    QPushButton* Abbrechen = nullptr;

    void Form_Load();
    // A change of a light's first text box.
    void first_text_changed(int light);
    // Selects a mode; its action runs only when it was not selected. "Blinkt" puts the remembered
    // values back into the first box when remembered_values is set (a click on the mode).
    void select_mode(int light, BlueMode mode, bool remembered_values = true);
    // The user moved a slider to position.
    void slider_moved(int light, bool first, int position);
    void timer_tick(int light);
    void back_to_cv_values(int light);
    void back_to_factory_values(int light);
    void save_light(int light);
    void Speichern_Click();
    void Abbrechen_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_light(int n);
    void set_text(QLineEdit* box, const QString& text);
    void set_slider(QSlider* slider, int value);
    void set_lamp(int light, bool on);
    void start_timer(int light, int ticks);
    // The two values of a light as they would be written; nullopt (and the user told) when a box
    // holds no CV value.
    std::optional<std::pair<int, int>> values_to_write(int light);
    // Writes as a save of the dialog; false (and the CVs left named) when one was not taken.
    bool write_lights(const std::vector<CvWrite>& writes);

    Session& s_;
    bool setting_slider_ = false;
};

} // namespace velmor
