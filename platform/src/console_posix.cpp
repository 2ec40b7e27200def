#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

namespace platform {

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool SetStandardInputEcho(bool on) {
  struct termios mode;
  if (::tcgetattr(STDIN_FILENO, &mode) != 0) return false;
  if (on) {
    mode.c_lflag |= ECHO;
  } else {
    // The line end typed after the secret is not shown either.
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  }
  return ::tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
}

}  // namespace platform
