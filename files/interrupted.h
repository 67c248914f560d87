#pragma once
// A signal that the programs catch without ending (a resized window, a
// stop and a continue) may interrupt a call on a file before it has done
// anything; the call is then made again, as if no signal had come.

#include <cerrno>

namespace korvat {

// For a call that answers -1 with errno set when it fails.
template <typename Call>
auto again_if_interrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

}  // namespace korvat
