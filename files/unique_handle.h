#pragma once
// An open file or folder with one owner, closed through the file system it
// was opened through when the owner lets it go. Only the owner closes it:
// close() says how the close went, the destructor closes what is still open
// and lets the outcome go.

#include <type_traits>
#include <utility>

#include "files/dos_error.h"
#include "files/file_system.h"

namespace korvat {

template <typename handle_type>
class unique_handle {
    static_assert(std::is_same_v<handle_type, file_handle> || std::is_same_v<handle_type, folder_handle>);

public:
    unique_handle() = default;
    unique_handle(file_system& files, handle_type handle) : files_(&files), handle_(handle) {}
    unique_handle(unique_handle&& other) noexcept
        : files_(std::exchange(other.files_, nullptr)), handle_(other.handle_) {}
    unique_handle& operator=(unique_handle&& other) noexcept {
        if (this != &other) {
            (void)close();
            files_ = std::exchange(other.files_, nullptr);
            handle_ = other.handle_;
        }
        return *this;
    }
    unique_handle(const unique_handle&) = delete;
    unique_handle& operator=(const unique_handle&) = delete;
    ~unique_handle() { (void)close(); }

    bool is_open() const { return files_ != nullptr; }
    // Valid while is_open().
    handle_type get() const { return handle_; }

    // Closes the handle, if it is open; none, or the close's failure (the
    // handle is closed all the same). A folder's close cannot fail.
    dos_error close() {
        if (files_ == nullptr) return dos_error::none;
        file_system& files = *std::exchange(files_, nullptr);
        if constexpr (std::is_same_v<handle_type, file_handle>) {
            return files.close(handle_);
        } else {
            files.close_folder(handle_);
            return dos_error::none;
        }
    }

private:
    file_system* files_ = nullptr;  // the one to close through; null: nothing is open
    handle_type handle_{};
};

using unique_file = unique_handle<file_handle>;
using unique_folder = unique_handle<folder_handle>;

}  // namespace korvat
