#include "HostRunConfig.h"

namespace sim {

const char kEventLogFile[] = "log/host-events.log";
const char kRunIdentityIp[] = "127.0.0.1";
const char kRunIdentityMac[] = "00-16-3E-00-00-01";
const char kRunIdentityHarddisk[] = "5A1D0001";

std::string HostRunConfigText(const HostRunSettings& settings,
                              const std::vector<std::string>& scheme_texts) {
  std::string text =
      "# A run of vexa-simulator: the host, its working directory and the\n"
      "# schemes it starts.  Run it again with: vexa-host host.ini\n\n"
      "[host]\n";
  text += "plugin = " + settings.plugin + "\n";
  text += "workdir = " + settings.workdir + "\n";
  text += std::string("event_log = ") + kEventLogFile + "\n";
  text += "period_ms = " + std::to_string(settings.period_ms) + "\n";
  text += "cycles = " + std::to_string(settings.cycles) + "\n";
  text += "threads = per-scheme\n\n";
  text += "# What the host's computer-identity service (3303) answers.\n[identity]\n";
  text += std::string("ip = ") + kRunIdentityIp + "\n";
  text += std::string("mac = ") + kRunIdentityMac + "\n";
  text += std::string("harddisk = ") + kRunIdentityHarddisk + "\n";
  for (const std::string& scheme : scheme_texts) {
    text += "\n" + scheme;
    if (!scheme.empty() && scheme.back() != '\n') text += "\n";
  }
  return text;
}

}  // namespace sim
