// The shipped schemes with risk limits (vexa-simulator --risk-limits): the
// same schemes, each quoting strategy's text extended by the shipped risk
// settings, which the check reads as the plug-in does; and the summary's
// line of the limit held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostRunConfig.h"
#include "RiskLimitSchemes.h"
#include "SchemeCheck.h"
#include "ShippedSchemes.h"
#include "SimOptions.h"
#include "SummaryReport.h"
#include "config/HostConfig.h"

namespace {

// Compares the schemes built with risk limits against the plain shipped ones, then takes them
// through the scheme check, the host's configuration parser, the option parser and the summary.
// The tests share no state and build their own input, so their order does not matter. The text
// comparison pairs both lists by index, so RunSchemes must keep the number and order of the
// shipped schemes.
TEST(SimulatorRiskLimits, TheQuotingSchemesCarryTheLimitsAndTheGatherSchemeIsUnchanged) {
  const std::vector<sim::ShippedScheme>& plain = sim::ShippedSchemes();
  const std::vector<sim::ShippedScheme> limited = sim::RunSchemes(true);
  ASSERT_EQ(plain.size(), limited.size());
  const std::string limits = sim::ShippedRiskLimits();
  EXPECT_NE(std::string::npos, limits.find("<RiskPositionLimit>30</RiskPositionLimit>"));
  EXPECT_NE(std::string::npos, limits.find("<RiskPositionFromStart>1</RiskPositionFromStart>"));
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(plain[i].file_name);
    EXPECT_EQ(plain[i].file_name, limited[i].file_name);
    // The gather scheme is recognised by the strategy class in its text, not by its index or file
    // name.
    const bool gather = plain[i].text.find("strategy.GatherStrategy") != std::string::npos;
    if (gather) {
      EXPECT_EQ(plain[i].text, limited[i].text);
      continue;
    }
    // The strategy's line ends with the limits; nothing else moved.
    const std::size_t at = limited[i].text.find(limits);
    ASSERT_NE(std::string::npos, at);
    // Cutting the limits out at the place found must give back the plain text byte for byte, so a
    // changed space elsewhere fails too.
    EXPECT_EQ(plain[i].text, limited[i].text.substr(0, at) + limited[i].text.substr(at + limits.size()));
    // Searching on from one character past the first match catches limits that were inserted
    // twice.
    EXPECT_EQ(std::string::npos, limited[i].text.find(limits, at + 1));
  }
  EXPECT_EQ(plain[0].text, sim::RunSchemes(false)[0].text);
}

TEST(SimulatorRiskLimits, TheCheckFindsNoFaultInThemAndTheHostReadsThem) {
  EXPECT_TRUE(sim::CheckRunSchemes("", true).empty());
  sim::HostRunSettings settings;
  settings.plugin = "/plugin.so";
  settings.workdir = "/run";
  std::vector<std::string> texts;
  for (const sim::ShippedScheme& scheme : sim::RunSchemes(true)) texts.push_back(scheme.text);
  host::HostConfig config;
  host::ConfigError error;
  ASSERT_TRUE(host::ParseHostConfig(sim::HostRunConfigText(settings, texts), "/run/host.ini",
                                    &config, &error))
      << error.ToString();
  // The scheme's XML sits inside the parameter document as escaped text, so its angle brackets
  // appear as entities here.
  EXPECT_NE(std::string::npos,
            config.schemes[0].parameter_document.find("&lt;RiskPositionLimit&gt;30"));
}

TEST(SimulatorRiskLimits, TheOptionIsForTheShippedSchemes) {
  std::vector<const char*> args = {"vexa-simulator", "--risk-limits", "--seconds", "5"};
  sim::SimOptions options;
  std::string error;
  ASSERT_TRUE(sim::ParseSimOptions(static_cast<int>(args.size()), args.data(), &options, &error));
  EXPECT_TRUE(options.risk_limits);
  args = {"vexa-simulator", "--risk-limits", "--host-config", "h.ini"};
  EXPECT_FALSE(sim::ParseSimOptions(static_cast<int>(args.size()), args.data(), &options, &error));
  EXPECT_NE(std::string::npos, error.find("--risk-limits applies to the shipped schemes"));
}

TEST(SimulatorRiskLimits, TheSummaryShowsTheLargestNetChangeAgainstTheLimit) {
  sim::RunReport report;
  sim::SchemeSummary summary;
  summary.scheme.task_name = "T";
  summary.scheme.scheme_id = 102;
  summary.scheme.market = "1";
  summary.scheme.run_strategy = 2;
  sim::PositionLine a;
  // Net change is the change in long minus the change in short: A gives 40 - 20 = +20, B gives
  // -(35 - 5) = -30. The largest is picked by size, and the line keeps its sign.
  a.report_code = "A";
  a.long_now = 40;
  a.long_start = 20;  // +20
  sim::PositionLine b;
  b.report_code = "B";
  b.short_now = 35;
  b.short_start = 5;  // -30
  summary.positions = {a, b};
  report.schemes = {summary};
  const sim::DisplayText same = [](const std::string& text) { return text; };
  // Without a position limit in the report, the line is left out altogether.
  EXPECT_EQ(std::string::npos, sim::FormatSummary(report, same).find("largest net change"));
  report.position_limit = 30;
  EXPECT_NE(std::string::npos, sim::FormatSummary(report, same)
                                   .find("largest net change since the start: -30 (B), limit "
                                         "30: held\n"));
  // B is now at -(36 - 5) = -31. Together with the -30 above this fixes the boundary: a change
  // equal to the limit is held, one contract more is not.
  report.schemes[0].positions[1].short_now = 36;
  EXPECT_NE(std::string::npos,
            sim::FormatSummary(report, same).find("-31 (B), limit 30: NOT held\n"));
}

}  // namespace
