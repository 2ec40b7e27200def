// vexa-password: see PasswordTool.h.
#include <iostream>
#include <string>
#include <vector>

#include "PasswordTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  return RunPasswordTool(arguments, std::cin, std::cout, std::cerr);
}
