// vexa-password: see PasswordTool.h.
#include <iostream>
#include <string>
#include <vector>

#include "PasswordTool.h"
#include "TerminalSecretEntry.h"

// Hands the arguments and standard streams to RunPasswordTool and exits with its status.
int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  // Prompts go to standard error, so redirected output stays free of them.
  TerminalSecretEntry entry(std::cerr);
  return RunPasswordTool(arguments, std::cin, std::cout, std::cerr, &entry);
}
