#pragma once
#include "live_setup.h"

#include <functional>

class QListView;

namespace velmor {

// The servo positions of the ZR module's turnout, CV31 to CV30 + n for a turnout of n positions
// (forms Servo_Setup2, Servo_Setup3, Servo_Setup4), moved live while set. Saving writes them and
// CV42 = 1; accepted when every write was acknowledged.
class Servo_Setup : public LiveSetup {
    Q_OBJECT
  public:
    // deferred_read: asks for a read of the module once the dialog has closed (Timer3).
    Servo_Setup(Session& session, int positions, std::function<void()> deferred_read = {},
                QListView* main_list = nullptr, QWidget* parent = nullptr);

    void Form_Load();
    void Command2_Click();

  private:
    int n_;
    std::function<void()> deferred_read_;
    QListView* main_list_;
};

// The module's return time, CV97 in steps of 0.07 s (form RZeit_Setup), sent live while set.
class RZeit_Setup : public LiveSetup {
    Q_OBJECT
  public:
    RZeit_Setup(Session& session, std::function<void()> deferred_read = {}, QListView* main_list = nullptr,
                QWidget* parent = nullptr);

    QLineEdit* R_Zeit = nullptr;
    QLabel* Label2 = nullptr;

    void Form_Load();
    void Command2_Click();

  private:
    void copied(int k) override;
    std::function<void()> deferred_read_;
    QListView* main_list_;
};

} // namespace velmor
