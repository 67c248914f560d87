#pragma once
// Runs part of a test in a child process, for what must not touch the test
// process itself: a resource limit, rights given up. The body's text comes
// back to the parent; an empty text means the body found nothing wrong.

#include <functional>
#include <string>

namespace korvat::tests {

// The text the body returned, followed by a line of its own when the child
// did not end normally (a signal, or an exit status other than 0).
std::string run_in_child(const std::function<std::string()>& body);

}  // namespace korvat::tests
