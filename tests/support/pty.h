#pragma once
#include <QByteArray>
#include <QString>

namespace velmor::test {

// A pseudo-terminal: the program opens slave_path() as its serial device,
// the test reads and writes the master side.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0; }
    QString slave_path() const { return slave_path_; }
    int master_fd() const { return master_; }
    void write(const QByteArray& bytes);
    // Reads what is there now (non-blocking).
    QByteArray read_available();

private:
    int master_ = -1;
    int slave_keepalive_ = -1; // keeps the line up between opens
    QString slave_path_;
};

} // namespace velmor::test
