// Handles of a kind each, with one owner that closes them once.

#include "files/unique_handle.h"

#include <gtest/gtest.h>

#include <span>
#include <type_traits>
#include <utility>

#include "tests/support/dos_error_printer.h"
#include "tests/support/fake_file_system.h"

namespace korvat {
namespace {

using tests::fake_file_system;

// A file's handle cannot be given for a folder's, nor a number for either.
static_assert(!std::is_convertible_v<file_handle, folder_handle>);
static_assert(!std::is_convertible_v<folder_handle, file_handle>);
static_assert(!std::is_convertible_v<int, file_handle>);
static_assert(!std::is_convertible_v<int, folder_handle>);
static_assert(!std::is_invocable_v<decltype(&file_system::close), file_system&, folder_handle>);
static_assert(!std::is_invocable_v<decltype(&file_system::close_folder), file_system&, file_handle>);
static_assert(
    !std::is_invocable_v<decltype(&file_system::read), file_system&, folder_handle, std::span<char>, std::size_t&>);
static_assert(!std::is_invocable_v<decltype(&file_system::remove), file_system&, file_handle, std::string_view,
                                   std::optional<file_id>>);
// One owner: moved, never copied.
static_assert(!std::is_copy_constructible_v<unique_file> && !std::is_copy_assignable_v<unique_file>);
static_assert(std::is_nothrow_move_constructible_v<unique_file> && std::is_nothrow_move_assignable_v<unique_folder>);

TEST(unique_handle, closes_what_it_holds_once_through_its_file_system) {
    fake_file_system files;
    {
        unique_file file(files, file_handle{3});
        unique_folder folder(files, folder_handle{7});
        unique_file moved = std::move(file);
        EXPECT_FALSE(file.is_open());  // NOLINT(bugprone-use-after-move): a moved-from owner holds nothing
        EXPECT_TRUE(moved.is_open());
        EXPECT_EQ(moved.get(), file_handle{3});
        // The file in memory refuses a close; the handle is closed all the same.
        EXPECT_EQ(moved.close(), dos_error::illegal_function_call);
        EXPECT_FALSE(moved.is_open());
        EXPECT_EQ(moved.close(), dos_error::none);
        EXPECT_EQ(files.calls(file_call::close), 1u);
        EXPECT_EQ(files.calls(file_call::close_folder), 0u);
    }
    EXPECT_EQ(files.calls(file_call::close), 1u);
    EXPECT_EQ(files.calls(file_call::close_folder), 1u);  // when its owner went

    unique_file first(files, file_handle{3});
    unique_file second(files, file_handle{4});
    second = std::move(first);  // the handle second held is closed
    EXPECT_EQ(files.calls(file_call::close), 2u);
    EXPECT_EQ(second.get(), file_handle{3});
}

}  // namespace
}  // namespace korvat
