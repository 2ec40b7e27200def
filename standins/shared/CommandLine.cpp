#include "shared/CommandLine.h"

#ifndef VEXA_VERSION
#error "VEXA_VERSION is set by the build"
#endif

namespace cli {

const char* Version() { return VEXA_VERSION; }

std::string VersionText(const char* program) {
  return std::string(program) + " " + Version() + "\n";
}

std::string UnknownOption(const std::string& option) { return "unknown option " + option; }

bool IsHelpOption(const std::string& argument) {
  return argument == "-h" || argument == "--help";
}

bool IsVersionOption(const std::string& argument) { return argument == "--version"; }

}  // namespace cli
