#pragma once
// A file descriptor with one owner, closed when the owner goes.

namespace korvat {

// Owns one file descriptor and closes it when it goes.
class unique_fd {
public:
    unique_fd() = default;
    explicit unique_fd(int fd) : fd_(fd) {}
    unique_fd(unique_fd&& other) noexcept : fd_(other.release()) {}
    unique_fd& operator=(unique_fd&& other) noexcept;
    unique_fd(const unique_fd&) = delete;
    unique_fd& operator=(const unique_fd&) = delete;
    ~unique_fd();

    int get() const { return fd_; }
    int release();

private:
    int fd_ = -1;
};

}  // namespace korvat
