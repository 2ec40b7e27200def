// The operators' password tool: enciphers a configuration password for
// if-config.xml, or deciphers one, reading the secret from standard input.
#ifndef TOOLS_PASSWORDTOOL_PASSWORDTOOL_H_
#define TOOLS_PASSWORDTOOL_PASSWORDTOOL_H_

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of the tool.
constexpr int kPasswordToolOk = 0;
constexpr int kPasswordToolBadInput = 1;   // the text read from stdin
constexpr int kPasswordToolBadUsage = 2;   // the command line

// What happens around reading the secret when a person types it at a
// terminal: a prompt, and the typed text kept off the screen.
class SecretEntry {
 public:
  virtual ~SecretEntry() = default;
  // Called once, right before the line is read, with the prompt to show.
  virtual void BeforeReading(const char* prompt) = 0;
  // Called once after the line was read (or the input ended), before any
  // result or message is written.
  virtual void AfterReading() = 0;
};

// Runs the tool with the command-line `arguments` (without the program
// name): reads one line from `input`, writes the result to `output` and
// every message to `errors`.  Returns the exit status.  The password is
// never written anywhere but, when deciphered, to `output`.  `entry`, when
// given, is told when the line is read.
int RunPasswordTool(const std::vector<std::string>& arguments,
                    std::istream& input, std::ostream& output,
                    std::ostream& errors, SecretEntry* entry = nullptr);

#endif  // TOOLS_PASSWORDTOOL_PASSWORDTOOL_H_
