#include "platform/console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// The signals that end a program by default and may come while a secret
// is typed: Ctrl-C, Ctrl-\, a hang-up, a kill.  While the echo is off
// their handler gives the terminal its mode back before the program ends
// as the signal ends it, so the operator's shell is not left without echo.
const int kEndingSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

struct termios saved_mode;
volatile sig_atomic_t mode_saved = 0;
struct sigaction previous_actions[kEndingSignalCount];

void RestoreModeAndEnd(int signal_number) {
  if (mode_saved) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  // Ends the program as the signal would have (its status says so).
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void InstallRestoringHandlers() {
  struct sigaction action = {};
  action.sa_handler = RestoreModeAndEnd;
  ::sigemptyset(&action.sa_mask);
  for (int signal_number : kEndingSignals) ::sigaddset(&action.sa_mask, signal_number);
  for (int i = 0; i < kEndingSignalCount; ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previous_actions[i]);
    // A signal the program ignores stays ignored.
    if (previous_actions[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void RestorePreviousHandlers() {
  for (int i = 0; i < kEndingSignalCount; ++i) {
    if (previous_actions[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
  }
}

}  // namespace

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool SetStandardInputEcho(bool on) {
  struct termios mode;
  if (::tcgetattr(STDIN_FILENO, &mode) != 0) return false;
  if (on) {
    if (mode_saved) {
      // The terminal gets back the mode it had, whatever its echo flags were.
      if (::tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode) != 0) return false;
      mode_saved = 0;
      RestorePreviousHandlers();
      return true;
    }
    mode.c_lflag |= ECHO;
    return ::tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
  }
  if (!mode_saved) {
    saved_mode = mode;
    mode_saved = 1;
    InstallRestoringHandlers();
  }
  // The line end typed after the secret is not shown either.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0) return true;
  mode_saved = 0;
  RestorePreviousHandlers();
  return false;
}

}  // namespace platform
