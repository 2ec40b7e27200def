/*
 * Collects the configuration faults of the schemes a run would start, from the given host
 * configuration or from each shipped scheme in turn.
 */
#include "SchemeCheck.h"

#include "RiskLimitSchemes.h"
#include "config/HostConfig.h"

namespace sim {
namespace {

constexpr char kShippedFolder[] = "schemes/";

// `error` is a reference, so it shows what the load or parse in the caller's argument list wrote,
// whatever the order of evaluation. A failed load yields that one finding, and the deeper check is
// skipped.
std::vector<host::check::Finding> CheckConfig(bool loaded, const host::ConfigError& error,
                                              host::HostConfig* config) {
  if (!loaded) return {host::check::Finding{error.file, error.line, error.message}};
  // Without this the check would see a database that the run replaces with its own.
  config->database.clear();
  return host::check::CheckHostConfig(*config);
}

}  // namespace

std::vector<host::check::Finding> CheckRunSchemes(const std::string& host_config,
                                                  bool risk_limits) {
  host::HostConfig config;
  host::ConfigError error;
  if (!host_config.empty()) {
    return CheckConfig(host::LoadHostConfig(host_config, &config, &error), error, &config);
  }
  std::vector<host::check::Finding> findings;
  for (const ShippedScheme& scheme : RunSchemes(risk_limits)) {
    const std::string name = kShippedFolder + scheme.file_name;
    const std::vector<host::check::Finding> found =
        CheckConfig(host::ParseHostConfig(scheme.text, name, &config, &error), error, &config);
    findings.insert(findings.end(), found.begin(), found.end());
  }
  return findings;
}

std::string CheckedSchemesName(const std::string& host_config) {
  return host_config.empty() ? "shipped schemes" : host_config;
}

}  // namespace sim
