#include "TerminalSecretEntry.h"

#include <ostream>

#include "platform/console.h"

TerminalSecretEntry::TerminalSecretEntry(std::ostream& prompts) : prompts_(prompts) {}

TerminalSecretEntry::~TerminalSecretEntry() {
  if (echo_off_) platform::SetStandardInputEcho(true);
}

void TerminalSecretEntry::BeforeReading(const char* prompt) {
  if (!platform::StandardInputIsTerminal()) return;
  // The echo goes off before the prompt shows: nothing typed after the
  // prompt appears is shown.
  echo_off_ = platform::SetStandardInputEcho(false);
  prompts_ << prompt << std::flush;
  prompted_ = true;
}

void TerminalSecretEntry::AfterReading() {
  if (echo_off_) {
    platform::SetStandardInputEcho(true);
    echo_off_ = false;
  }
  // The line end typed after the secret was not shown: end the prompt's
  // line so that what follows starts on a line of its own.
  if (prompted_) prompts_ << '\n' << std::flush;
  prompted_ = false;
}
