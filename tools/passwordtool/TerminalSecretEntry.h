// The secret entry of an operator at a terminal: the prompt on standard
// error and the typed text not shown.  Does nothing when standard input is
// a pipe or a file, so that scripts see no prompt.
#ifndef TOOLS_PASSWORDTOOL_TERMINALSECRETENTRY_H_
#define TOOLS_PASSWORDTOOL_TERMINALSECRETENTRY_H_

#include <iosfwd>

#include "PasswordTool.h"

class TerminalSecretEntry : public SecretEntry {
 public:
  explicit TerminalSecretEntry(std::ostream& prompts);
  // Shows what is typed again if it was still hidden.
  ~TerminalSecretEntry() override;

  TerminalSecretEntry(const TerminalSecretEntry&) = delete;
  TerminalSecretEntry& operator=(const TerminalSecretEntry&) = delete;

  void BeforeReading(const char* prompt) override;
  void AfterReading() override;

 private:
  std::ostream& prompts_;
  bool prompted_ = false;
  bool echo_off_ = false;
};

#endif  // TOOLS_PASSWORDTOOL_TERMINALSECRETENTRY_H_
