#pragma once
#include "pty.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace velmor::sim {

// An in-system programmer speaking STK500v2 on a pseudo-terminal, with a decoder's EEPROM
// behind it. Written from the protocol description on its own, so it checks the program's
// messages rather than repeating them.
class Stk500Programmer : public QObject {
    Q_OBJECT
  public:
    explicit Stk500Programmer(int eeprom_size = 1024, QObject* parent = nullptr);
    ~Stk500Programmer() override;

    bool ok() const { return pty_.ok(); }
    QString device_path() const { return pty_.slave_path(); }
    // Maps COM number n to this programmer ($VELMOR_COM<n>); undone on destruction.
    void map_to_com(int n);

    // Silent from the n-th message from now on (1: the next): nothing more is answered. 0: never.
    void set_silent_from(int n) { silent_from_ = n > 0 ? int(received_.size()) + n : 0; }
    // The answer to the n-th message from now on carries a failure status. 0: none.
    void set_fail_at(int n) { fail_at_ = n > 0 ? int(received_.size()) + n : 0; }

    struct Message {
        int sequence = 0;
        QByteArray body;
        bool checksum_ok = true;
    };
    const std::vector<Message>& received() const { return received_; }
    const QByteArray& eeprom() const { return eeprom_; }
    bool in_progmode() const { return progmode_; }
    // Bytes that came between messages (no message start where one was due).
    int stray_bytes() const { return stray_; }

  private:
    void on_readable();
    void take_messages();
    QByteArray answer(const Message& m);

    Pty pty_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray input_;
    QByteArray eeprom_;
    quint32 address_ = 0;
    bool progmode_ = false;
    int silent_from_ = 0;
    int fail_at_ = 0;
    int stray_ = 0;
    std::vector<Message> received_;
    ComBinding com_binding_;
};

} // namespace velmor::sim
