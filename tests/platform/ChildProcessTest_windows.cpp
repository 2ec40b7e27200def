#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "ScratchDirectory.h"

#include <windows.h>

namespace platform_test {

// The command line is "Cmd.exe /C " and the arguments joined by blanks, so
// the command interpreter reads it: its own commands, its operators, and
// the caller's quotes.
std::vector<RunCase> SystemRunCases() {
  return {
      RunCase{"builtin", {"echo", "through", "the", "interpreter"}, 255,
              "through the interpreter\r\n", 0},
      RunCase{"builtin_capped", {"echo", "through", "the", "interpreter"}, 11, "through the", 0},
      RunCase{"operators", Child({"args", "a&echo", "b"}), 255, "[a]\nb\r\n", 0},
      RunCase{"caller_quotes", Child({"args", "\"two words\"", "x"}), 255, "[two words]\n[x]\n",
              0},
      // A Windows status is 32 bits wide, not one byte.
      RunCase{"wide_exit_status", Child({"exit", "1000"}), 255, "", 1000},
  };
}

}  // namespace platform_test

namespace {

using platform::RunAndCaptureOutput;
using platform_test::Child;
using platform_test::ScratchDirectory;

// The size of the file that `file` is open on.
int64_t FileSize(HANDLE file) {
  LARGE_INTEGER size;
  return ::GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

// Starts the test child with every inheritable handle of this process, as
// a plain CreateProcess does, and waits for it.  The child has no standard
// handles: what it writes there goes nowhere.
bool RunChildInheritingAll(const std::string& arguments) {
  std::string line = platform_test::HelperPath(PLATFORM_TEST_CHILD_NAME) + " " + arguments;
  std::vector<char> writable(line.begin(), line.end());
  writable.push_back('\0');
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process;
  if (!::CreateProcessA(nullptr, writable.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
    return false;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

// The interpreter starts, so the run succeeds; it reports the unknown
// command in the pipe and fails with its own status.
TEST(PlatformChildProcessWindowsRun, UnknownCommandIsTheInterpretersFailure) {
  std::string output;
  int exit_code = 0;
  ASSERT_TRUE(RunAndCaptureOutput({"platform-no-such-program", "-v"}, 255, &output, &exit_code));
  EXPECT_NE(std::string::npos, output.find("platform-no-such-program")) << output;
  EXPECT_NE(0, exit_code);
}

// A handle that the host left inheritable reaches neither the command
// interpreter nor the program it starts.
TEST(PlatformChildProcessWindowsRun, HostHandlesStayWithTheHost) {
  ScratchDirectory dir;
  SECURITY_ATTRIBUTES inheritable;
  inheritable.nLength = sizeof inheritable;
  inheritable.lpSecurityDescriptor = nullptr;
  inheritable.bInheritHandle = TRUE;
  HANDLE file = ::CreateFileA(dir.File("host-file").c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  const std::string number = std::to_string(reinterpret_cast<uintptr_t>(file));

  // The check works: a child that does inherit it writes through it.
  ASSERT_TRUE(RunChildInheritingAll("write-handle " + number));
  EXPECT_EQ(6, FileSize(file));

  std::string output;
  int exit_code = -2;
  ASSERT_TRUE(RunAndCaptureOutput(Child({"write-handle", number}), 255, &output, &exit_code));
  EXPECT_EQ("", output);
  EXPECT_EQ(0, exit_code);
  EXPECT_EQ(6, FileSize(file));
  ::CloseHandle(file);
}

}  // namespace
