// The reply reader decodes a reply in one walk, building each record as its
// row is checked.  Whatever the bytes, it must come to what the plain way
// comes to: the reply decoded by CPacker first, then every quote field
// read from its column, row by row; and a refresh of quotes held must leave
// what a read into an empty map leaves.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "MarketDataLogCheck.h"
#include "QuoteReplyBuilder.h"
#include "ScratchDirectory.h"
#include "marketdata/QuoteFields.h"
#include "marketdata/QuoteReplyReader.h"
#include "marketdata/QuoteValues.h"
#include "pvlog/LogService.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

// The plain way: 0 with the records, or -1.
int ReadThePlainWay(std::string text, QuoteMap* quotes) {
  CPacker reply;
  if (reply.Unpack(&text[0], text.size()) <= 0) return -1;
  const int code_column = reply.FindColumn(kColErrCode);
  if (code_column >= 0 && ParseQuoteInt(reply.GetValue(0, code_column)) != 0) return -1;
  for (reply.First(); reply.IsValidRow(); reply.Next()) {
    QuoteRecord record;
    for (int i = 0; i < kQuoteFieldCount; ++i) {
      const QuoteField& field = kQuoteFields[i];
      const int column = reply.FindColumn(field.column);
      const char* value = column >= 0 ? reply.GetValue(column) : nullptr;
      if (value == nullptr || value[0] == '\0') continue;
      char* target = reinterpret_cast<char*>(&record) + field.offset;
      if (field.kind == QuoteFieldKind::kDouble) {
        const double number = std::strtod(value, nullptr);
        std::memcpy(target, &number, sizeof number);
      } else if (field.kind == QuoteFieldKind::kInt) {
        const std::int32_t number = ParseQuoteInt(value);
        std::memcpy(target, &number, sizeof number);
      } else if (field.kind == QuoteFieldKind::kMarket) {
        *target = value[0];
      } else {
        std::size_t length = std::strlen(value);
        if (length > field.size - 1) length = field.size - 1;
        std::memcpy(target, value, length);
        target[length] = '\0';
      }
    }
    (*quotes)[record.vc_report_code] = record;
  }
  return 0;
}

bool SameQuotes(const QuoteMap& a, const QuoteMap& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || std::memcmp(&i->second, &j->second, sizeof(QuoteRecord)) != 0) {
      return false;
    }
  }
  return true;
}

class MarketDataReplyAgreementTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
  LegacyLogCapture capture_{scratch_.Path("pvlog.xml"), 0};
};

// A reply with odd values and shapes, then every kind of damage to it:
// flipped, dropped and added bytes, cuts.
TEST_F(MarketDataReplyAgreementTest, EveryDamagedReplyIsReadAsThePlainWayReadsIt) {
  std::vector<QuoteRow> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(SampleQuoteRow("1000000" + std::to_string(i), i));
  rows[1][kColLastPrice] = "-12.3456";
  rows[1][kColBuyQty[0]] = "99999999999";
  rows[2][kColStockName] = std::string(40, 'N');
  rows[2][kColSalePrice[4]] = "1e3";
  rows[3][kColReportCode] = "10000001";  // the same code again
  rows[3][kColMarketNo] = "";
  const std::string good = PackReply(FullReplyColumns(), rows);
  std::mt19937_64 random(20261222);
  int accepted = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    std::string text = good;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int c = 0; c < changes && !text.empty(); ++c) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = static_cast<char>(random() % 256); break;
        case 1: text.erase(at, 1); break;
        case 2: text.insert(at, 1, static_cast<char>(random() % 256)); break;
        default: text.resize(at); break;
      }
    }
    SCOPED_TRACE(trial);
    QuoteMap expected;
    const int plain = ReadThePlainWay(text, &expected);
    QuoteMap quotes;
    std::string copy = text;
    ASSERT_EQ(plain, ReadQuoteReply(&copy[0], copy.size(), &quotes));
    ASSERT_TRUE(SameQuotes(expected, quotes));
    if (plain == 0) ++accepted;
  }
  // Damage to values leaves many replies readable; both ways were tried.
  EXPECT_GT(accepted, 200);
}

// Whatever is held before, and however the reply's codes relate to it,
// a refresh leaves the map a read into an empty map leaves, or an empty
// map when the reply is refused.
TEST_F(MarketDataReplyAgreementTest, ARefreshLeavesWhatAFreshReadLeaves) {
  auto row = [](const char* code, int seed) { return SampleQuoteRow(code, seed); };
  const std::string refused = PackReply(FullReplyColumns(), {});
  const struct {
    const char* what;
    std::vector<std::string> held;
    std::string reply;
  } cases[] = {
      {"nothing held", {}, PackReply(FullReplyColumns(), {row("1", 1), row("2", 2)})},
      {"the same codes", {"1", "2", "3"},
       PackReply(FullReplyColumns(), {row("1", 4), row("2", 5), row("3", 6)})},
      {"fewer codes", {"1", "2", "3"}, PackReply(FullReplyColumns(), {row("1", 4), row("3", 6)})},
      {"more codes", {"2"}, PackReply(FullReplyColumns(), {row("1", 4), row("2", 5), row("3", 6)})},
      {"other codes", {"4", "5"}, PackReply(FullReplyColumns(), {row("1", 4), row("2", 5)})},
      {"out of order", {"1", "2", "3"},
       PackReply(FullReplyColumns(), {row("3", 6), row("1", 4), row("2", 5)})},
      {"a code twice", {"1", "2"},
       PackReply(FullReplyColumns(), {row("1", 4), row("1", 7), row("2", 5), row("1", 8)})},
      {"refused", {"1", "2"}, refused},
      {"an error", {"1"}, [] {
         QuoteRow failing = SampleQuoteRow("1", 1);
         failing[kColErrCode] = "-1";
         return PackReply(FullReplyColumns(), {failing});
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuoteMap expected;
    std::string fresh = c.reply;
    const int result = ReadQuoteReply(&fresh[0], fresh.size(), &expected);
    for (std::size_t spare_nodes : {0u, 2u, 10u}) {
      QuoteMap quotes;
      for (const std::string& code : c.held) {
        QuoteRecord old;
        old.en_last_price = 99.0;
        std::memset(old.vc_stock_name, 'Z', sizeof old.vc_stock_name - 1);
        quotes[code] = old;
      }
      QuoteNodes spare;
      QuoteMap filler;
      for (std::size_t i = 0; i < spare_nodes; ++i) filler["f" + std::to_string(i)];
      while (!filler.empty()) spare.push_back(filler.extract(filler.begin()));
      const std::size_t nodes_before = quotes.size() + spare.size();
      std::string text = c.reply;
      EXPECT_EQ(result, RefreshQuotes(&text[0], text.size(), &quotes, &spare));
      EXPECT_TRUE(SameQuotes(expected, quotes)) << spare_nodes;
      // No node is lost: those not holding a record wait in `spare`.
      EXPECT_GE(quotes.size() + spare.size(), nodes_before);
    }
  }
}

}  // namespace
