#pragma once
#include <csignal>
#include <sys/resource.h>

namespace velmor::test {

// While it lives, files of this process cannot grow beyond `bytes`: a write fails part-way, as
// on a full disk, instead of the signal ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool active_ = false;
};

} // namespace velmor::test
