/*
 * Builds the version and unknown-option texts and compares arguments with option names; printing
 * and exiting are left to the caller.
 */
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

// Whole strings are compared, case included, so "--port=1" does not match "--port".
bool IsOneOf(const std::string& argument, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (argument == name) return true;
  }
  return false;
}

bool IsHelpOption(const std::string& argument) {
  return argument == "-h" || argument == "--help";
}

bool IsVersionOption(const std::string& argument) { return argument == "--version"; }

}  // namespace cli
