#include "platform/console.h"

#include <windows.h>

namespace platform {

namespace {

// The console input handle, or nullptr when standard input is no console.
HANDLE ConsoleInput(DWORD* mode) {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == INVALID_HANDLE_VALUE || input == nullptr) return nullptr;
  if (!::GetConsoleMode(input, mode)) return nullptr;
  return input;
}

}  // namespace

bool StandardInputIsTerminal() {
  DWORD mode = 0;
  return ConsoleInput(&mode) != nullptr;
}

bool SetStandardInputEcho(bool on) {
  DWORD mode = 0;
  HANDLE input = ConsoleInput(&mode);
  if (input == nullptr) return false;
  if (on) {
    mode |= ENABLE_ECHO_INPUT;
  } else {
    mode &= ~static_cast<DWORD>(ENABLE_ECHO_INPUT);
  }
  return ::SetConsoleMode(input, mode) != 0;
}

}  // namespace platform
