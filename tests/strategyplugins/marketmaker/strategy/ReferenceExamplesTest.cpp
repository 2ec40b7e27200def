// The worked examples of the parameter reference (docs/parameters.md),
// priced as written: each row's shipped scheme is read as the host hands it
// to the plug-in, and the plug-in's strategy prices the row's option.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModifierFixture.h"
#include "commparam/CommParamDef.h"
#include "config/HostConfig.h"
#include "params/BasicParamParser.h"
#include "params/StartTextParser.h"
#include "strategy/GatherParam.h"
#include "strategy/GatherStrategy.h"
#include "strategy/InqryRespRatioModify.h"
#include "strategy/ModifyParam.h"
#include "strategy/PriceModify.h"
#include "strategy/RatioModify.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

constexpr double kTolerance = 1e-9;
// Only the beginning of the marker line is matched, so the text after the colon may change freely.
// ReadExamples drops the rest of that line before it reads rows.
constexpr char kTableStart[] = "<!-- worked examples:";
constexpr char kTableEnd[] = "<!-- end of worked examples -->";

// Reports nothing itself: a file that cannot be opened reads as an empty text, and the
// expectations of the callers have to notice it.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Strips spaces and backquotes from both ends, so a cell written as code compares like a plain
// one. The early return matters: for a blank cell substr would start at npos and throw.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" `");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" `") - first + 1);
}

// One row of the table: `buy` and `sale` are the expected results, the other members are the
// inputs.
struct Example {
  std::string scheme_file;
  bool call = true;
  std::string month;
  double bid = 0, ask = 0, theory = 0, buy = 0, sale = 0;
};

// The rows of the reference's table of worked examples.
std::vector<Example> ReadExamples() {
  const std::string doc = ReadText(VEXA_SOURCE_DIR "/docs/parameters.md");
  const size_t start = doc.find(kTableStart);
  const size_t end = doc.find(kTableEnd);
  EXPECT_NE(std::string::npos, start);
  EXPECT_NE(std::string::npos, end);
  std::vector<Example> examples;
  // EXPECT does not leave the function, so this return keeps a missing start marker from reaching
  // substr as npos. The empty list then also fails the counts in the tests.
  if (start == std::string::npos || end == std::string::npos) return examples;
  std::istringstream table(doc.substr(start, end - start));
  std::string line;
  std::getline(table, line);  // the marker
  while (std::getline(table, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    // A row of the table gives nine cells: the empty one before the first bar and eight columns.
    // Lines with another count, the header and the ruling are skipped silently, which is why the
    // tests also compare the number of rows priced.
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
    // "| a | b |" splits into "", a, b.
    if (cells.size() != 9 || cells[1] == "scheme" || cells[1].compare(0, 3, "---") == 0) continue;
    Example example;
    example.scheme_file = cells[1];
    // Whatever is not exactly "call" is priced as a put.
    example.call = cells[2] == "call";
    example.month = cells[3];
    // stod throws on a cell that does not start with a number, so a broken row ends the test
    // instead of being priced as zero.
    example.bid = std::stod(cells[4]);
    example.ask = std::stod(cells[5]);
    example.theory = std::stod(cells[6]);
    example.buy = std::stod(cells[7]);
    example.sale = std::stod(cells[8]);
    examples.push_back(example);
  }
  return examples;
}

// A shipped scheme as the plug-in reads it: its base parameters and the
// text of its run strategy.
struct ShippedScheme {
  BaseParam param;
  std::string strategy_text;
};

// Reads the first scheme of `file` only. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
ShippedScheme ReadShippedScheme(const std::string& file) {
  const std::string path = VEXA_SOURCE_DIR "/simulator/schemes/" + file;
  host::HostConfig config;
  host::ConfigError error;
  ShippedScheme scheme;
  EXPECT_TRUE(host::ParseHostConfig(ReadText(path), path, &config, &error)) << error.ToString();
  // Without a scheme there is no schemes[0] to read; the default parameters go back to the caller.
  if (config.schemes.empty()) return scheme;
  CschemaParamPacket packet;
  EXPECT_EQ(0, packet.parse(config.schemes[0].parameter_document));
  BaseParamSource source;
  source.schemaId = packet.GetSchemaCommParam().L_SCHEMA_ID;
  source.basicParam = packet.GetParam(kBasicParamName);
  source.gatherStrategy = packet.GetParam(kGatherStrategyName);
  source.priceModify = packet.GetParam(kPriceModifyName);
  source.ratioModify = packet.GetParam(kRatioModifyName);
  source.respRatioModify = packet.GetParam(kRespRatioModifyName);
  ParseBasicParams(source, &scheme.param);
  EXPECT_EQ(0, ParseStartText(config.schemes[0].start_params.c_str(), &scheme.param,
                              EventReporter()));
  // Both parsers write into the same parameters, so the run strategy is looked at only after both
  // have run. The last branch takes every value the first three do not name, request answering
  // included.
  const BaseParam& p = scheme.param;
  scheme.strategy_text = p.iRunStrategy == kRunStrategyGather          ? p.szGatherParam
                         : p.iRunStrategy == kRunStrategyPriceModify   ? p.szPriceModifyParam
                         : p.iRunStrategy == kRunStrategyRatioModify   ? p.szRatioModifyParam
                                                                       : p.szRespRatioModifyParam;
  return scheme;
}

template <typename Strategy>
class ReferenceExample : public ConcreteStrategyFixture<Strategy> {
 protected:
  // Prices every example of a scheme of `run_strategy`; returns how many.
  int PriceExamples(int run_strategy) {
    // The count goes back to the test, so a row that was dropped or belongs to another strategy
    // cannot pass unnoticed.
    int priced = 0;
    for (const Example& example : ReadExamples()) {
      const ShippedScheme scheme = ReadShippedScheme(example.scheme_file);
      if (scheme.param.iRunStrategy != run_strategy) continue;
      SCOPED_TRACE(example.scheme_file + " bid " + std::to_string(example.bid));
      this->param_ = scheme.param;
      ReadParameters(scheme.strategy_text);
      // All rows use the same option "O1", so what the row before left behind is removed first.
      this->strategy_.option_info().clear();
      this->strategy_.theory_prices().clear();
      // Calls and puts have their own tick in the scheme, and the option must lie on the grid of
      // its type.
      const double tick =
          example.call ? scheme.param.dCallMinInterval : scheme.param.dPutMinInterval;
      const std::string code = this->AddOption(
          MakeOption("O1", example.call ? kStockTypeCall : kStockTypePut,
                     example.call ? kWarrantTypeCall : kWarrantTypePut, example.month.c_str(), 2.5,
                     10 * example.ask, tick));
      this->quotes_.Add("O1.SH", example.bid, example.ask);
      this->strategy_.theory_prices()[code].en_theory_price = example.theory;
      double buy = 0, sale = 0;
      EXPECT_EQ(0, this->strategy_.CalcQuotePrice(buy, sale, code));
      EXPECT_NEAR(example.buy, buy, kTolerance);
      EXPECT_NEAR(example.sale, sale, kTolerance);
      ++priced;
    }
    return priced;
  }

  // Reads the run strategy's text into the strategy, as its process does.
  virtual void ReadParameters(const std::string& text) = 0;
};

// The three modifier strategies keep their parameters in an object that param() gives access to,
// so one reader that fills it in place serves them all.
template <typename Modifier>
class ReferenceModifierExample : public ReferenceExample<Modifier> {
 protected:
  void ReadParameters(const std::string& text) override {
    ReadModifyParam(text, &this->strategy_.param());
  }
};

class ReferencePriceModifyExample : public ReferenceModifierExample<CPriceModify> {};
class ReferenceRatioModifyExample : public ReferenceModifierExample<CRatioModify> {};
class ReferenceAnswerExample : public ReferenceModifierExample<CInqryRespRatioModify> {};
class ReferenceGatherExample : public ReferenceExample<CGatherStrategy> {
 protected:
  void ReadParameters(const std::string& text) override {
    ReadGatherParam(text, &gather_);
    strategy_.SetGatherParam(&gather_);
  }
  // A member and not a local of ReadParameters, because the strategy is given its address and
  // prices with it after that method has returned.
  GatherParam gather_;
};

TEST_F(ReferencePriceModifyExample, PricesAsTheReferenceSays) {
  // The number of rows in the table whose scheme runs this strategy. It has to follow the table
  // when rows are added or removed, as do the counts below.
  EXPECT_EQ(2, PriceExamples(kRunStrategyPriceModify));
}

TEST_F(ReferenceRatioModifyExample, PricesAsTheReferenceSays) {
  EXPECT_EQ(1, PriceExamples(kRunStrategyRatioModify));
}

TEST_F(ReferenceAnswerExample, PricesAsTheReferenceSays) {
  EXPECT_EQ(1, PriceExamples(kRunStrategyAnswerRequests));
}

TEST_F(ReferenceGatherExample, PricesAsTheReferenceSays) {
  EXPECT_EQ(1, PriceExamples(kRunStrategyGather));
}

}  // namespace
}  // namespace strategytest
