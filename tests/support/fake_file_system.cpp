/*
 * Counts the calls of the file seam and can fail chosen ones, run actions before them or shorten
 * reads, over a file in memory or another file system. Calls come to around, where count advances
 * the counters, runs due actions and looks up a chosen error before the inner call is made. What
 * read and write add runs inside that inner call, so a call failed by choice leaves writes and
 * position alone. Failures and actions must be set before the calls they name, since the counters
 * never go back.
 */
#include "tests/support/fake_file_system.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace korvat::tests {

namespace {

// What the file in memory does not do.
constexpr dos_error refused = dos_error::illegal_function_call;

// The one folder and the one file of the file in memory.
constexpr folder_handle in_memory_folder{7};
// The memory file hands these values out but does not check the handles passed back to it.
constexpr file_handle in_memory_file{3};

}  // namespace

// The base is given memory_ before memory_ is made, and calls it only later.
fake_file_system::fake_file_system(std::string bytes) : file_system_wrapper(memory_), input(std::move(bytes)) {}

fake_file_system::fake_file_system(file_system* inner) : file_system_wrapper(*inner), passing_to_(inner) {}

// The base must be given this object's own memory_, not the one other uses, or the copy would read
// and write the other's bytes. memory_ itself is left to its default initializer, which ties it to
// the new object.
fake_file_system::fake_file_system(const fake_file_system& other)
    : file_system_wrapper(other.passing_to_ != nullptr ? *other.passing_to_ : memory_),
      input(other.input),
      position(other.position),
      output(other.output),
      writes(other.writes),
      passing_to_(other.passing_to_),
      all_calls_(other.all_calls_),
      counts_(other.counts_),
      failures_(other.failures_),
      actions_(other.actions_),
      read_limit_(other.read_limit_) {}

// The check comes at the choice, because count never fails such a kind and the failure would
// silently not come.
void fake_file_system::fail_call(std::size_t n, dos_error error, file_call kind) {
    if (!can_fail(kind)) throw std::invalid_argument(std::string(file_call_name(kind)) + " cannot fail");
    failures_.push_back({.at = n, .kind = kind, .error = error});
}

void fake_file_system::fail_call(std::size_t n, dos_error error) {
    failures_.push_back({.at = n, .kind = std::nullopt, .error = error});
}

// all_of is true for an empty list, so the empty case needs its own test.
bool fake_file_system::has_failed() const {
    return !failures_.empty() && std::ranges::all_of(failures_, &chosen_failure::came);
}

void fake_file_system::before_call(std::size_t n, file_call kind, std::function<void()> action) {
    actions_.push_back({.at = n, .kind = kind, .action = std::move(action)});
}

dos_error fake_file_system::count(file_call kind) {
    const std::size_t nth = ++counts_[index_of(kind)];
    ++all_calls_;
    // An action must not call before_call on this same object, as push_back could move the
    // elements this loop is walking over.
    for (const due_action& due : actions_)
        if (due.kind == kind && due.at == nth) due.action();
    // The call has been counted and its actions have run, but no failure is marked as having come.
    // A failure chosen for this number among all calls therefore leaves has_failed false.
    if (!can_fail(kind)) return dos_error::none;
    dos_error error = dos_error::none;
    for (chosen_failure& chosen : failures_) {
        // A failure with a kind is held against that kind's counter, one without against the
        // total. In the calls write, read, read, the last is due both for n = 2 of read and for n
        // = 3 of all.
        const bool due = chosen.kind ? *chosen.kind == kind && chosen.at == nth : chosen.at == all_calls_;
        if (!due) continue;
        // Each due failure is marked, even when an earlier one has already given the error, or
        // has_failed would stay false for a call chosen twice.
        chosen.came = true;
        if (!failed(error)) error = chosen.error;
    }
    return error;
}

dos_error fake_file_system::around(file_call call, inner_call make) {
    const dos_error chosen = count(call);
    // A chosen close still goes on to make, so the inner handle is released; its outcome is then
    // dropped for the chosen error.
    if (failed(chosen) && call != file_call::close) return chosen;
    const dos_error outcome = make();
    return failed(chosen) ? chosen : outcome;
}

dos_error fake_file_system::read(file_handle handle, std::span<char> buffer, std::size_t& got) {
    return pass_on(file_call::read, [&] {
        // The limit is asked once for each read that is passed on. The min is needed because first
        // must not be given more than the span holds; a limit of 3 cuts a buffer of 4096 to 3.
        if (read_limit_) buffer = buffer.first(std::min(buffer.size(), read_limit_()));
        return inner().read(handle, buffer, got);
    });
}

dos_error fake_file_system::write(file_handle handle, std::span<const char> bytes) {
    return pass_on(file_call::write, [&] {
        // Noted before the inner write, so the size stays in the list even if that write gives an
        // error.
        writes.push_back(bytes.size());
        return inner().write(handle, bytes);
    });
}

dos_error fake_file_system::memory_file::open_folder(std::string_view name, folder_handle& folder,
                                                     std::string& file_name) {
    folder = in_memory_folder;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name; "a/b.prg" gives "b.prg".
    file_name = name.substr(name.find_last_of("/\\") + 1);
    return dos_error::none;
}

void fake_file_system::memory_file::close_folder(folder_handle) {}

bool fake_file_system::memory_file::folder_is_named(folder_handle, std::string_view) { return true; }

dos_error fake_file_system::memory_file::open_for_reading(folder_handle, std::string_view name, file_handle& handle,
                                                          std::string& disk_name, file_id& id) {
    handle = in_memory_file;
    disk_name = name;
    id = {.device = 1, .inode = 1};
    // Each open starts again at the first byte, so the same input can be read more than once.
    fake_.position = 0;
    return dos_error::none;
}

dos_error fake_file_system::memory_file::open_for_writing(folder_handle, std::string_view, file_handle&, file_id&) {
    return refused;
}

dos_error fake_file_system::memory_file::read(file_handle, std::span<char> buffer, std::size_t& got) {
    // position must not be beyond input.size(), or the unsigned difference wraps. With 10 bytes of
    // input and a buffer of 4, reads give 4, 4, 2 and then 0 for the end.
    got = std::min(buffer.size(), fake_.input.size() - fake_.position);
    // An empty buffer may have a null pointer, which memcpy must not be given even for 0 bytes.
    if (got != 0) std::memcpy(buffer.data(), fake_.input.data() + fake_.position, got);
    fake_.position += got;
    return dos_error::none;
}

dos_error fake_file_system::memory_file::write(file_handle, std::span<const char> bytes) {
    fake_.output.append(bytes.data(), bytes.size());
    return dos_error::none;
}

dos_error fake_file_system::memory_file::sync(file_handle) { return refused; }

dos_error fake_file_system::memory_file::close(file_handle) { return refused; }

dos_error fake_file_system::memory_file::remove(folder_handle, std::string_view, std::optional<file_id>) {
    return refused;
}

dos_error fake_file_system::memory_file::rename(folder_handle, std::string_view, std::string_view, const file_id&) {
    return refused;
}

dos_error fake_file_system::memory_file::check_file(folder_handle, std::string_view, const file_id&) { return refused; }

// One file has no twin.
dos_error fake_file_system::memory_file::check_no_case_twin(folder_handle, std::string_view) { return dos_error::none; }

dos_error fake_file_system::memory_file::sync_directory(folder_handle) { return refused; }

}  // namespace korvat::tests
