#pragma once
// The one way bytes go to the terminal. The terminal's descriptor may be
// non-blocking without the program asking for it: O_NONBLOCK belongs to the
// open file, which the program shares with the shell and with whatever ran
// before it. A write then fails with EAGAIN while the terminal is slow to
// read, and a frame dropped there would never be drawn, since the next one
// sends only what changed after it.

#include <string_view>

namespace korvat {

// Writes all of the bytes: waits in poll(2) while the descriptor cannot
// take more and goes on after a signal. Gives up only on a real failure (the
// terminal is gone), where nothing more could reach it. Async-signal-safe:
// write(2) and poll(2) only, and errno as it was.
void write_all(int fd, std::string_view bytes);

}  // namespace korvat
