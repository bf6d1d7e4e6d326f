#pragma once
#include "platform/com_port.h"
#include "platform/waits.h"

#include <QByteArray>

namespace velmor::sim::test {

// The program's side of the line: a ComPort on a COM number, as the link uses it.
class SimClient {
  public:
    explicit SimClient(int com) : port_(&map_) { port_.set_port_number(com); }
    bool open() { return port_.open(); }
    ComPort& port() { return port_; }

    // Sends and collects the answer: waits for at_least bytes (or the time-out), then lets
    // stragglers in for a moment so that an extra byte shows.
    QByteArray exchange(const QByteArray& bytes, int at_least, int timeout_ms = 2000) {
        port_.clear_input();
        port_.write(bytes);
        wait_until([&] { return port_.bytes_waiting() >= at_least; }, timeout_ms);
        wait_seconds(0.05);
        return port_.read_all();
    }

  private:
    PortMap map_{nullptr, {}};
    ComPort port_;
};

} // namespace velmor::sim::test
