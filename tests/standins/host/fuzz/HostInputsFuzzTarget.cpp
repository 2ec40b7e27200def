// Fuzz target of the host stand-in's own settings files: the first byte
// picks host.ini (ParseHostConfig) or pricing.ini (ParsePricingSettings),
// the rest is the file's text.  Any text is read or refused with a reason,
// without a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/HostConfig.h"
#include "pricing/PricingSettings.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A folder that does not exist: relative paths resolve under it, and no
// file the text names is found.
const char kHostIni[] = "/nonexistent/vexa-fuzz/host.ini";
const char kPricingIni[] = "/nonexistent/vexa-fuzz/pricing.ini";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    host::HostConfig config;
    host::ConfigError error;
    if (host::ParseHostConfig(text, kHostIni, &config, &error)) {
      for (const host::SchemeConfig& scheme : config.schemes) Check(scheme.handle != 0);
    }
  } else {
    host::PricingSettings settings;
    std::string error;
    if (!host::ParsePricingSettings(text, kPricingIni, &settings, &error)) {
      Check(!error.empty());
    }
  }
  return 0;
}
