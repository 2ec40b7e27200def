// What the test child needs from the system it runs on.
#ifndef TESTS_PLATFORM_TEST_CHILD_H_
#define TESTS_PLATFORM_TEST_CHILD_H_

#include <cstddef>
#include <string>

namespace platform_test {

// Writes `text` unchanged (no line-end translation, no buffering) to the
// standard output or error; ends the child with status 3 when that fails.
void WriteStandardOutput(const std::string& text);
void WriteStandardError(const std::string& text);

// Reads the standard input to its end; returns how many bytes came.
std::size_t ReadStandardInputToEnd();

// The modes that only one system has (see TestChild.cpp).  Returns the
// child's exit status; 2 for a mode unknown here.
int RunSystemMode(int argc, char** argv);

}  // namespace platform_test

#endif  // TESTS_PLATFORM_TEST_CHILD_H_
