#include "run/work_writer.h"

#include <algorithm>
#include <cstring>

namespace korvat {

namespace {

constexpr std::string_view line_end = "\r\n";

}  // namespace

work_writer::work_writer(file_system& files, file_handle handle, std::size_t buffer_size)
    : files_(files), handle_(handle), buffer_(std::max(buffer_size, line_end.size())) {}

// Waits for the buffer written behind, and keeps its failure.
int work_writer::collect_behind() {
    if (behind_ && behind_->started()) {
        const int failure = behind_->wait();
        if (write_error_ == 0) write_error_ = failure;
    }
    return write_error_;
}

int work_writer::write_through(std::string_view bytes) {
    if (collect_behind() == 0) write_error_ = files_.write(handle_, bytes);
    return write_error_;
}

// The full buffer is written behind; the spare one takes its place.
int work_writer::hand_over() {
    if (collect_behind() != 0 || used_ == 0) return write_error_;
    if (!behind_) {
        spare_.resize(buffer_.size());
        behind_ = std::make_unique<background_call>();
    }
    const std::string_view bytes(buffer_.data(), used_);
    behind_->start([this, bytes] { return files_.write(handle_, bytes); });
    buffer_.swap(spare_);
    used_ = 0;
    return 0;
}

int work_writer::write_line(std::string_view text) {
    if (write_error_ != 0) return write_error_;
    if (text.size() + line_end.size() > buffer_.size() - used_) {
        if (hand_over() != 0) return write_error_;
        // A line longer than the buffer goes out directly, without a copy.
        if (text.size() + line_end.size() > buffer_.size()) {
            if (write_through(text) != 0) return write_error_;
            text = {};
        }
    }
    if (!text.empty()) std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
    std::memcpy(buffer_.data() + used_, line_end.data(), line_end.size());
    used_ += line_end.size();
    return 0;
}

int work_writer::write_lines(std::string_view lines) {
    while (!lines.empty() && write_error_ == 0) {
        // The buffer takes the whole lines that fit, as line by line; the
        // first line that does not fit goes by itself.
        const std::size_t room = buffer_.size() - used_;
        std::size_t fit = lines.size();
        if (fit > room) {
            const std::size_t last_line_feed = room == 0 ? std::string_view::npos : lines.rfind('\n', room - 1);
            fit = last_line_feed == std::string_view::npos ? 0 : last_line_feed + 1;
        }
        if (fit == 0) {
            const std::size_t line_end_at = lines.find(line_end);
            write_line(lines.substr(0, line_end_at));
            lines.remove_prefix(line_end_at + line_end.size());
            continue;
        }
        std::memcpy(buffer_.data() + used_, lines.data(), fit);
        used_ += fit;
        lines.remove_prefix(fit);
    }
    return write_error_;
}

int work_writer::flush() {
    if (collect_behind() != 0 || used_ == 0) return write_error_;
    write_through(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return write_error_;
}

}  // namespace korvat
