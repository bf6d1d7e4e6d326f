#pragma once
#include <QByteArray>
#include <QString>

namespace velmor::sim {

// A pseudo-terminal: the program opens slave_path() as its serial device,
// the owner reads and writes the master side (non-blocking).
class Pty {
  public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0; }
    QString slave_path() const { return slave_path_; }
    int master_fd() const { return master_; }
    // Writes everything, retrying while the line is full.
    void write(const QByteArray& bytes);
    // Writes what fits now; returns the number of bytes taken.
    qsizetype write_some(const char* data, qsizetype size);
    // Reads what is there now.
    QByteArray read_available();

  private:
    int master_ = -1;
    int slave_keepalive_ = -1; // keeps the line up between opens
    QString slave_path_;
};

// Maps a COM number to a device for the program ($VELMOR_COM<n>) until unbound or destroyed.
class ComBinding {
  public:
    ComBinding() = default;
    ~ComBinding() { unbind(); }
    ComBinding(const ComBinding&) = delete;
    ComBinding& operator=(const ComBinding&) = delete;
    void bind(int n, const QString& device_path);
    void unbind();

  private:
    QByteArray name_;
};

} // namespace velmor::sim
