// vexa-seed: builds a new demo trading day in an SQLite file (see
// SeedOptions.h and DemoDay.h).
#include <cstdio>

#include "tradingdb/DemoDay.h"
#include "tradingdb/SeedOptions.h"

int main(int argc, char** argv) {
  tradingdb::SeedOptions options;
  bool help = false;
  qrydll::Outcome parsed = tradingdb::ParseSeedArguments(argc, argv, &options, &help);
  if (help) {
    std::fputs(tradingdb::kSeedUsage, stdout);
    return 0;
  }
  if (!parsed.ok()) {
    std::fprintf(stderr, "vexa-seed: %s\n%s", parsed.message.c_str(), tradingdb::kSeedUsage);
    return 2;
  }
  std::string summary;
  qrydll::Outcome seeded = tradingdb::SeedDemoDay(options, &summary);
  if (!seeded.ok()) {
    std::fprintf(stderr, "vexa-seed: %s\n", seeded.message.c_str());
    return 1;
  }
  std::printf("vexa-seed: %s\n", summary.c_str());
  return 0;
}
