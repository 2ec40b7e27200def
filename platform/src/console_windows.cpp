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

// The mode the console had before the echo went off.
HANDLE saved_input = nullptr;
DWORD saved_mode = 0;
volatile LONG mode_saved = 0;

// Runs on a thread of its own when Ctrl-C, Ctrl-Break or closing the
// window would end the program: the console gets its mode back, and the
// next handler (the default one ends the program) still runs.
BOOL WINAPI RestoreModeOnInterrupt(DWORD) {
  if (::InterlockedCompareExchange(&mode_saved, 0, 0) != 0) {
    ::SetConsoleMode(saved_input, saved_mode);
  }
  return FALSE;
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
    if (::InterlockedCompareExchange(&mode_saved, 0, 0) != 0) {
      if (!::SetConsoleMode(saved_input, saved_mode)) return false;
      ::InterlockedExchange(&mode_saved, 0);
      ::SetConsoleCtrlHandler(RestoreModeOnInterrupt, FALSE);
      return true;
    }
    return ::SetConsoleMode(input, mode | ENABLE_ECHO_INPUT) != 0;
  }
  if (::InterlockedCompareExchange(&mode_saved, 0, 0) == 0) {
    saved_input = input;
    saved_mode = mode;
    ::InterlockedExchange(&mode_saved, 1);
    ::SetConsoleCtrlHandler(RestoreModeOnInterrupt, TRUE);
  }
  if (::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT))) return true;
  ::InterlockedExchange(&mode_saved, 0);
  ::SetConsoleCtrlHandler(RestoreModeOnInterrupt, FALSE);
  return false;
}

}  // namespace platform
