#include "TestChild.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace platform_test {
namespace {

// WriteFile on the handle itself: the C runtime's text mode would turn
// each "\n" into "\r\n".
void Write(DWORD which, const std::string& text) {
  HANDLE handle = ::GetStdHandle(which);
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!::WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done),
                     &written, nullptr) ||
        written == 0) {
      std::exit(3);
    }
    done += written;
  }
}

}  // namespace

void WriteStandardOutput(const std::string& text) { Write(STD_OUTPUT_HANDLE, text); }

void WriteStandardError(const std::string& text) { Write(STD_ERROR_HANDLE, text); }

std::size_t ReadStandardInputToEnd() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  char buffer[256];
  std::size_t total = 0;
  DWORD got = 0;
  while (::ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) total += got;
  return total;
}

int RunSystemMode(int argc, char** argv) {
  std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "write-handle" && argc == 3) {
    // The number is a handle of the parent's; it is this process's too only
    // when it was inherited.
    HANDLE handle = reinterpret_cast<HANDLE>(
        static_cast<uintptr_t>(std::strtoul(argv[2], nullptr, 10)));
    DWORD written = 0;
    if (::GetFileType(handle) == FILE_TYPE_DISK &&
        ::WriteFile(handle, "leaked", 6, &written, nullptr) && written == 6) {
      WriteStandardOutput("inherited\n");
    }
    return 0;
  }
  return 2;
}

}  // namespace platform_test
