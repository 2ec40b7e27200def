// The configuration check: a table of faulty schemes, each fault found at
// the line that holds it, the shipped examples clean, and vexa-host --check
// as a desk runs it.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/ConfigCheck.h"
#include "check/NearestName.h"
#include "config/HostConfig.h"
#include "platform/child_process.h"
#include "program/HostExitCodes.h"
#include "tests/standins/host/HostTestFiles.h"

namespace {

using host::check::Finding;

// The number before the comma is the minimum answered amount. Six price bands follow, numbered 0
// to 5 and split by ';', each with its number and four caps, the first of which is the this month
// cap. Caps rise from band to band, because a fall is a fault of its own. The cases edit this by
// text search, so pieces such as "10," and "1|0.10|" must stay in it.
constexpr char kStart[] =
    "10,0|0.05|0.06|0.07|0.08;1|0.10|0.12|0.14|0.16;2|0.20|0.24|0.28|0.32;"
    "3|0.50|0.60|0.70|0.80;4|1.00|1.20|1.40|1.60;5|2.50|3.00|3.50|4.00";
// Fields are split by '|' and counted from 0 in the messages: field 0 is the run strategy, 1 the
// order interval and 2 the cancel interval in seconds, 3 the when-no-price rule, 4 the stock
// holder, 6 the market, 7 the call tick. Run strategy 2 is the one that reads PriceModify, so it
// has to agree with Scheme::text_name.
constexpr char kBasic[] = "2|3|9|1|A100000001|10001|1|0.0001|0.0001|1|11|1001";
// Serves PriceModify, and also RatioModify and RespRatioModify in the cases that change only the
// strategy's name. Its values therefore have to suit all three: 0.001 is below 1, as a ratio must
// be, and the amount 10 is under both the 50 of the Shanghai stock exchange and the 20 of the
// futures exchange.
constexpr char kModify[] =
    "<BuyRefrence>1</BuyRefrence><BuyModify>0.001</BuyModify><BuyAmount>10</BuyAmount>"
    "<BuyDir>0</BuyDir><SaleRefrence>1</SaleRefrence><SaleModify>0.001</SaleModify>"
    "<SaleAmount>10</SaleAmount><SaleDir>0</SaleDir><PreventArbitrage>1</PreventArbitrage>"
    "<PreventExec>1</PreventExec>";
// The text for run strategy 1. EntrustModel must be 1 or 2; a fault case turns the 2 into 3.
constexpr char kGather[] =
    "<RefrencePrice>1</RefrencePrice><EntrustModel>2</EntrustModel><BuyRatio>5</BuyRatio>"
    "<BuyAmount>5</BuyAmount><BuyDir>1</BuyDir><SaleRatio>5</SaleRatio>"
    "<SaleAmount>5</SaleAmount><SaleDir>1</SaleDir>";

// One scheme: line 5 the start text, 6 BasicParam, 7 the strategy text,
// 8 an extra line.
struct Scheme {
  // The defaults together make a scheme without a fault, so a case that alters one field knows
  // where its finding comes from.
  std::string start = kStart;
  std::string basic = kBasic;
  std::string text_name = "PriceModify";
  std::string text = kModify;
  std::string extra;

  std::string Config() const {
    return "[scheme]\ntask = T\nhandle = 1\nscheme_id = 102\n"
           "start_params = " + start + "\nstrategy.BasicParam = " + basic +
           "\nstrategy." + text_name + " = " + text + "\n" + extra + "\n";
  }
};

// Parsing has to succeed first: the faults tested through here are ones the parser accepts and the
// check reports. The default path is the file name that the fault cases expect in a finding.
std::vector<Finding> Check(const std::string& text, const std::string& path = "host.ini") {
  host::HostConfig config;
  host::ConfigError error;
  EXPECT_TRUE(host::ParseHostConfig(text, path, &config, &error)) << error.ToString();
  return host::check::CheckHostConfig(config);
}

// Gives one line per finding and "" for none, so comparing with "" both tests for a clean result
// and prints the unexpected findings on failure.
std::string Listing(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) text += finding.ToString() + "\n";
  return text;
}

// Changes the first match only: replacing ">0.001<" in kModify alters BuyModify and leaves
// SaleModify alone. If `from` does not occur, find returns npos and std::string::replace throws
// std::out_of_range, so a case whose pattern no longer fits fails instead of testing an unedited
// text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The ground for the fault cases: both base schemes must give no finding before an edit to them
// can be blamed for one. The gather scheme needs three changes at once, since run strategy 1 reads
// GatherStrategy and not PriceModify.
TEST(ConfigCheck, TheTablesCleanSchemeHasNoFault) {
  EXPECT_EQ("", Listing(Check(Scheme().Config())));
  Scheme gather;
  gather.basic = Replace(kBasic, "2|3|9", "1|3|9");
  gather.text_name = "GatherStrategy";
  gather.text = kGather;
  EXPECT_EQ("", Listing(Check(gather.Config())));
}

struct FaultCase {
  const char* name;
  Scheme scheme;
  int line;              // the line the finding names
  const char* message;   // a part of its message
};

// Takes the scheme by value and returns the altered copy, so kBase and kFutures stay as they are
// and calls can be nested to change several fields. The member pointer picks the field.
Scheme With(Scheme scheme, std::string Scheme::*field, const std::string& value) {
  scheme.*field = value;
  return scheme;
}

class ConfigCheckFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ConfigCheckFault, IsFoundAtItsLine) {
  const FaultCase& fault = GetParam();
  const std::vector<Finding> findings = Check(fault.scheme.Config());
  bool found = false;
  for (const Finding& finding : findings) {
    found = found || (finding.line == fault.line && finding.file == "host.ini" &&
                      finding.message.find(fault.message) != std::string::npos);
  }
  EXPECT_TRUE(found) << "expected line " << fault.line << ": " << fault.message << "\nfound:\n"
                     << Listing(findings);
}

// Has to stand before kFutures, which copies it while the file's globals are initialized in the
// order of their definition.
const Scheme kBase;
// Run strategy 4 on market 7 with ticks of 0.2. It keeps the start text of kStart, whose band 0
// caps of 0.05 to 0.08 are below one such tick, so this scheme is not free of faults and serves
// unedited as the case CapsNarrowerThanOneTick.
const Scheme kFutures = With(With(kBase, &Scheme::basic,
                                  "4|2|8|1|00100001|0001|7|0.2|0.2|1|11|1007"),
                             &Scheme::text_name, "RespRatioModify");

INSTANTIATE_TEST_SUITE_P(
    Faults, ConfigCheckFault,
    ::testing::Values(
        FaultCase{"MisspeltTag",
                  With(kBase, &Scheme::text, Replace(kModify, "<BuyModify>0.001</BuyModify>",
                                                     "<BuyModfy>0.001</BuyModfy>")),
                  7, "unknown tag <BuyModfy> in PriceModify: did you mean BuyModify?"},
        FaultCase{"RefusedRiskSetting",
                  With(kBase, &Scheme::text,
                       std::string(kModify) + "<RiskPositionLimit>-3</RiskPositionLimit>"),
                  7, "PriceModify: risk setting RiskPositionLimit=-3 is refused (the scheme "
                     "would place no order): a whole number from 0 (0: off)"},
        FaultCase{"MisspeltRiskTag",
                  With(kBase, &Scheme::text,
                       std::string(kModify) + "<RiskPositionLimt>30</RiskPositionLimt>"),
                  7, "unknown tag <RiskPositionLimt> in PriceModify: did you mean "
                     "RiskPositionLimit?"},
        FaultCase{"MissingTag",
                  With(kBase, &Scheme::text,
                       Replace(kModify, "<SaleAmount>10</SaleAmount>", "")),
                  7, "<SaleAmount> is missing from PriceModify and reads as 0"},
        FaultCase{"NotANumber",
                  With(kBase, &Scheme::text, Replace(kModify, ">0.001<", ">0,001<")), 7,
                  "<BuyModify> '0,001' in PriceModify is not a number and reads as 0"},
        FaultCase{"ReferenceOutOfRange",
                  With(kBase, &Scheme::text, Replace(kModify, "<BuyRefrence>1", "<BuyRefrence>9")),
                  7, "<BuyRefrence> 9 in PriceModify is outside 1-8"},
        FaultCase{"AmountAboveTheExchangesLargestOrder",
                  With(kBase, &Scheme::text, Replace(kModify, "<BuyAmount>10", "<BuyAmount>60")),
                  7, "above the largest order of the Shanghai stock exchange (50)"},
        FaultCase{"ZeroAmount",
                  With(kBase, &Scheme::text, Replace(kModify, "<SaleAmount>10", "<SaleAmount>0")),
                  7, "<SaleAmount> 0 in PriceModify is not a positive amount"},
        FaultCase{"RatioOfOneOrMore",
                  With(With(With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "3|3|9")),
                            &Scheme::text_name, "RatioModify"),
                       &Scheme::text, Replace(kModify, "<BuyModify>0.001", "<BuyModify>1.5")),
                  7, "<BuyModify> 1.5 in RatioModify is out of range"},
        FaultCase{"GatherThatNeverOrders",
                  With(With(With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "1|3|9")),
                            &Scheme::text_name, "GatherStrategy"),
                       &Scheme::text, Replace(kGather, "<EntrustModel>2", "<EntrustModel>3")),
                  7, "<EntrustModel> 3 in GatherStrategy is outside 1-2"},
        FaultCase{"UnknownStrategyParameter",
                  With(kBase, &Scheme::extra, "strategy.PriceModfy = <BuyDir>1</BuyDir>"), 8,
                  "unknown strategy parameter PriceModfy: did you mean PriceModify?"},
        FaultCase{"TextOfTheRunStrategyMissing",
                  With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "3|3|9")), 1,
                  "run strategy 3 reads the parameter RatioModify, which is missing"},
        FaultCase{"RunStrategyThePluginDoesNotRun",
                  With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "5|3|9")), 6,
                  "run strategy 5 is not one the plug-in runs"},
        FaultCase{"QuoteAnswersOffTheFuturesExchange",
                  With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "4|3|9")), 6,
                  "run strategy 4 answers quote requests of the financial futures exchange"},
        FaultCase{"UnknownMarket",
                  With(kBase, &Scheme::basic, Replace(kBasic, "|10001|1|", "|10001|3|")), 6,
                  "market '3' is not one the plug-in orders on"},
        FaultCase{"ZeroTick",
                  With(kBase, &Scheme::basic, Replace(kBasic, "|0.0001|0.0001|", "|0|0.0001|")),
                  6, "the call tick 0 is not above 0"},
        FaultCase{"NegativeInterval",
                  With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "2|-5|9")), 6,
                  "the order interval -5 s is negative"},
        FaultCase{"IntervalLongerThanADay",
                  With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "2|3|90000")), 6,
                  "the cancel interval 90000 s is longer than a day (86400 s)"},
        FaultCase{"MinimumAnsweredAmountNoAnswerReaches",
                  With(kFutures, &Scheme::start, Replace(kStart, "10,", "21,")), 5,
                  "the minimum answered amount 21 is above the largest order of the financial "
                  "futures exchange (20)"},
        FaultCase{"NoFallbackPrice",
                  With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9|1|", "2|3|9|0|")), 6,
                  "the when-no-price rule 0 is neither 1"},
        FaultCase{"MissingBasicParamField", With(kBase, &Scheme::basic, "2|3|9"), 6,
                  "BasicParam field 3 (iWhenNoPrice) is missing and reads as 0"},
        FaultCase{"BasicParamFieldNotANumber",
                  With(kBase, &Scheme::basic, Replace(kBasic, "2|3|9", "2|3s|9")), 6,
                  "BasicParam field 1 (iEntrustInterval) '3s' is not a whole number"},
        FaultCase{"EmptyAccountField",
                  With(kBase, &Scheme::basic, Replace(kBasic, "A100000001", "")), 6,
                  "BasicParam field 4 (szStockHolder) is empty"},
        FaultCase{"EmptyStartText", With(kBase, &Scheme::start, ""), 5,
                  "the start text is empty: OnStart fails"},
        FaultCase{"NoSpreadTable", With(kBase, &Scheme::start, "10"), 5,
                  "no maximum-spread table"},
        FaultCase{"MissingBand", With(kBase, &Scheme::start, "10,0|0.05|0.06|0.07|0.08"), 5,
                  "price band 1 of the maximum-spread table is missing"},
        FaultCase{"CapsThatFallAsPricesRise",
                  With(kBase, &Scheme::start, Replace(kStart, "1|0.10|", "1|0.04|")), 5,
                  "price band 1: caps below band 0's (this month 0.04 < 0.05)"},
        FaultCase{"CapsNarrowerThanOneTick", kFutures, 5,
                  "price band 0: caps narrower than one tick of 0.2"},
        FaultCase{"NegativeCap",
                  With(kBase, &Scheme::start, Replace(kStart, "0|0.05|", "0|-0.05|")), 5,
                  "the this month cap of price band 0 -0.05 is negative"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The counterpart of the misspelt and refused risk tags above: the same tag, spelt rightly and
// with a value in range, must not be taken for an unknown tag of PriceModify.
TEST(ConfigCheck, RiskSettingsOfAQuotingSchemeAreKnown) {
  const std::vector<Finding> findings = Check(
      With(kBase, &Scheme::text,
           std::string(kModify) + "<RiskPositionLimit>30</RiskPositionLimit>"
                                  "<RiskSkewShare>0.25</RiskSkewShare>")
          .Config());
  EXPECT_TRUE(findings.empty()) << Listing(findings);
}

TEST(ConfigCheck, NamesTheLinesOfTheFilesAConfigurationReads) {
  const std::string dir = host_test::MakeScratchDir();
  host_test::WriteFile(dir + "/start.txt", "10\n");
  host_test::WriteFile(dir + "/param.xml",
                       "<r>\n<ErrorMsg code=\"0\" msg=\"\"/>\n<GENERAL_PARAM L_SCHEMA_ID=\"1\"/>\n"
                       "<STRATEGY_PARAM\n  BasicParam=\"" + std::string(kBasic) +
                           "\"\n  PriceModify=\"" + kModify + "\"\n  PriceModfy=\"\"/>\n</r>\n");
  host_test::WriteFile(dir + "/host.ini",
                       "[scheme]\ntask = T\nhandle = 1\nscheme_id = 1\n"
                       "start_params_file = start.txt\nparameter_file = param.xml\n");
  const std::string listing = Listing(host::check::CheckConfigFile(dir + "/host.ini"));
  EXPECT_NE(std::string::npos, listing.find(dir + "/start.txt:1: scheme 'T': the start text "
                                                  "has no maximum-spread table"))
      << listing;
  EXPECT_NE(std::string::npos,
            listing.find(dir + "/param.xml:7: scheme 'T': unknown strategy parameter PriceModfy"))
      << listing;
}

// With no line to point at, the finding's text goes straight from the path to the message, without
// a line number.
TEST(ConfigCheck, AConfigurationItCannotReadIsOneFinding) {
  const std::vector<Finding> findings = host::check::CheckConfigFile("/no/such/host.ini");
  ASSERT_EQ(1u, findings.size());
  EXPECT_EQ("/no/such/host.ini: cannot read the configuration file", findings[0].ToString());
}

TEST(ConfigCheck, ADatabaseThatDoesNotExistIsAFault) {
  const std::vector<Finding> findings =
      Check("[host]\ndatabase = /no/such/trading.db\n" + Scheme().Config());
  ASSERT_EQ(1u, findings.size()) << Listing(findings);
  EXPECT_EQ(2, findings[0].line);
}

TEST(ConfigCheck, TheShippedExamplesAreClean) {
  for (const char* example : {"shanghai.ini", "shenzhen.ini", "cffex.ini"}) {
    EXPECT_EQ("", Listing(host::check::CheckConfigFile(std::string(HOST_EXAMPLES_DIR) + "/" +
                                                       example)))
        << example;
  }
}

// "BuyModfy" lacks one letter and "saleModify" differs only in case, so both get an offer.
// "Spread" resembles none of the names, and "Bu", though it begins two of them, is too short to
// count as a slip; both give "".
TEST(NearestName, OffersOnlyANameCloseEnoughToBeASlip) {
  const std::vector<std::string> known = {"BuyModify", "SaleModify", "BuyAmount"};
  EXPECT_EQ("BuyModify", host::check::NearestName("BuyModfy", known));
  EXPECT_EQ("SaleModify", host::check::NearestName("saleModify", known));
  EXPECT_EQ("", host::check::NearestName("Spread", known));
  EXPECT_EQ("", host::check::NearestName("Bu", known));
}

// vexa-host --check as a desk runs it: the report on standard output, the
// status, and nothing written.
TEST(HostCheckCommand, ReportsExitsByTheFindingsAndWritesNothing) {
  const std::string dir = host_test::MakeScratchDir();
  // The output is compared whole, so the expected text includes the closing summary line: "no
  // fault found" with status 0, or the count of faults with status 1.
  struct Case {
    std::string config;
    int status;
    std::string output;
  };
  const Case cases[] = {
      {Scheme().Config(), 0, dir + "/host.ini: no fault found\n"},
      {With(Scheme(), &Scheme::basic, "2|-1|9|1|A1|S1|1|0.0001|0.0001|1|11|1001").Config(), 1,
       dir + "/host.ini:6: scheme 'T': the order interval -1 s is negative\n" + dir +
           "/host.ini: 1 fault found\n"},
  };
  for (const Case& c : cases) {
    // Both cases write the same file in the same folder, so the second replaces the first and the
    // folder should hold one file after either run.
    host_test::WriteFile(dir + "/host.ini", c.config);
    std::string output;
    int status = -1;
    ASSERT_TRUE(platform::RunAndCaptureOutput(
        {HOST_PROGRAM_PATH, "--terminal-encoding", "UTF-8", "--check", dir + "/host.ini"},
        1 << 16, &output, &status));
    EXPECT_EQ(c.status, status) << output;
    EXPECT_EQ(c.output, output);
    // Listing the folder after the run shows whether the check left a log or other file beside the
    // configuration.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(std::vector<std::string>{"host.ini"}, names);
  }
}

TEST(HostCheckCommand, AFaultStopsTheStartUnlessTheRunIsToldToGoOn) {
  const std::string dir = host_test::MakeScratchDir();
  host_test::WriteFile(dir + "/host.ini",
                       "[host]\ncycles = 1\n" + With(Scheme(), &Scheme::start, "").Config());
  std::string output;
  int status = -1;
  ASSERT_TRUE(platform::RunAndCaptureOutput(
      {HOST_PROGRAM_PATH, "--terminal-encoding", "UTF-8", "--plugin", HOST_FIXTURE_PATH,
       dir + "/host.ini"},
      1 << 16, &output, &status));
  EXPECT_EQ(host::kExitConfig, status) << output;
  EXPECT_NE(std::string::npos, output.find("host.ini:7: scheme 'T': the start text is empty"))
      << output;
  EXPECT_NE(std::string::npos, output.find("not started")) << output;
  // Looked at before the second run, which uses the same folder and does start the host.
  EXPECT_FALSE(std::filesystem::exists(dir + "/log"));

  // With --force the same fault is still printed, but the host goes on to run its cycle and ends
  // with kExitOk.
  ASSERT_TRUE(platform::RunAndCaptureOutput(
      {HOST_PROGRAM_PATH, "--terminal-encoding", "UTF-8", "--force", "--period-ms", "0",
       "--plugin", HOST_FIXTURE_PATH, dir + "/host.ini"},
      1 << 16, &output, &status));
  EXPECT_EQ(host::kExitOk, status) << output;
  EXPECT_NE(std::string::npos, output.find("host.ini:7: scheme 'T': the start text is empty"))
      << output;
}

}  // namespace
