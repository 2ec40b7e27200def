// vexa-seed: builds a new demo trading day in an SQLite file (see
// SeedOptions.h and DemoDay.h).
#include <cstdio>

#include "shared/CommandLine.h"
#include "tradingdb/DemoDay.h"
#include "tradingdb/SeedOptions.h"

int main(int argc, char** argv) {
  tradingdb::SeedOptions options;
  bool help = false;
  qrydll::Outcome parsed = tradingdb::ParseSeedArguments(argc, argv, &options, &help);
  if (help) {
    std::fputs(tradingdb::kSeedUsage, stdout);
    return cli::kExitOk;
  }
  if (parsed.ok() && options.version) {
    std::fputs(cli::VersionText("vexa-seed").c_str(), stdout);
    return cli::kExitOk;
  }
  if (!parsed.ok()) {
    std::fprintf(stderr, "vexa-seed: %s\n%s", parsed.message.c_str(), tradingdb::kSeedUsage);
    return cli::kExitUsage;
  }
  std::string summary;
  qrydll::Outcome seeded = tradingdb::SeedDemoDay(options, &summary);
  if (!seeded.ok()) {
    std::fprintf(stderr, "vexa-seed: %s\n", seeded.message.c_str());
    return cli::kExitFailure;
  }
  std::printf("vexa-seed: %s\n", summary.c_str());
  return 0;
}
