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

// Runs the tool with the command-line `arguments` (without the program
// name): reads one line from `input`, writes the result to `output` and
// every message to `errors`.  Returns the exit status.  The password is
// never written anywhere but, when deciphered, to `output`.
int RunPasswordTool(const std::vector<std::string>& arguments,
                    std::istream& input, std::ostream& output,
                    std::ostream& errors);

#endif  // TOOLS_PASSWORDTOOL_PASSWORDTOOL_H_
