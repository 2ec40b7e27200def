// The replies of "HQTRAN_BATCH" at a fixed seed, byte for byte.  The
// digests below were taken from the server as it stood before its reply
// building was made fast; however a reply is built, not one byte of it may
// change.  The requests run in order on one feed, each moving it a step.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shared/Sha256.h"
#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "hqservice/MarketDataService.h"
#include "service/MarketDataColumns.h"
#include "QuoteRequestText.h"
#include "service/Packer.h"

namespace {

const int kOptions = 2000;
const std::uint64_t kSeed = 20261222;

std::string Code(int i) { return std::to_string(10000001 + i); }

// An underlying and 2,000 options around it: strikes from deep in to far
// out of the money and expiries from 10 to 209 days, so that books meet
// their limits and empty levels appear; names in code page 936.
std::vector<mdserver::Instrument> Instruments() {
  std::ostringstream list;
  list << "U,510050,1,50ETF,2.5,0.2\n";
  for (int i = 0; i < kOptions; ++i) {
    list << (i % 2 ? "P," : "C,") << Code(i) << ",1," << (i % 2 ? "沽" : "购") << i
         << ",510050," << 1.5 + 0.05 * (i % 40) << "," << 10 + i % 200 << "\n";
  }
  std::vector<mdserver::Instrument> instruments;
  std::string error;
  EXPECT_TRUE(mdserver::ParseInstrumentList(list.str(), &instruments, &error)) << error;
  return instruments;
}

using Options = std::vector<std::pair<std::string, std::string>>;

std::string Request(const Options& options) { return QuoteRequestText(options); }

Options AllOptions() {
  Options options;
  for (int i = 0; i < kOptions; ++i) options.emplace_back(Code(i), "1");
  return options;
}

struct Step {
  const char* what;
  std::string request;
  std::size_t size;
  const char* digest;
};

TEST(MdServerGoldenReplyTest, RepliesAtAFixedSeedKeepEveryByte) {
  CPacker market_first;
  market_first.AddColumn(kColMarketNo);
  market_first.AddColumn(kColReportCode);
  market_first.AddRow();
  market_first.SetValue(0, "1");
  market_first.SetValue(1, "10000001");
  market_first.AddRow();
  market_first.SetValue(1, "510050");

  const Step steps[] = {
      {"all options", Request(AllOptions()), 530389,
       "40e49fd14a3c4b1aa055d394f2391f62f6d093684474ff0aba9e26b49781d89e"},
      {"all options again", Request(AllOptions()), 530588,
       "281478f0de6ac16af203eb772d0bf6d8a9e8a13d4e8bd33109a652f8801ebd83"},
      {"unknown, other market, empty market, twice",
       Request({{"10000007", "1"}, {"99999999", "1"}, {"10000008", "2"}, {"10000009", ""},
                {"510050", "1"}, {"10000007", "1"}}),
       1575,
       "0406c00840066ef22fe1a8fe7536cd105869c2f7e02657d29cf24bc0d10af0d3"},
      {"columns in the other order", market_first.Pack(), 1045,
       "8d691b0e5054b465823ae8a5e0d3205a203086f9387c3df509b94da95ed2fc50"},
      {"not packed", "garbage", 541,
       "32d04995140e4d7ba843537a31393d447fb6fb7ac3f921bd89793c11586e3f18"},
      {"no known code", Request({{"99999999", "1"}}), 553,
       "cf2996284312edc0de13cfbe86d49c12c9af46b496f3bb77e5ebc6b9c714f85f"},
      {"all options a third time", Request(AllOptions()), 531027,
       "239f4e1f02ff4be87e77b19eb7f03b3f319b65a1f20a9d99bb04935c85e531e5"},
  };
  mdserver::QuoteFeed feed(Instruments(), kSeed);
  for (int round = 0; round < 40; ++round) feed.Step();
  for (const Step& step : steps) {
    const std::string reply = mdserver::ServeMarketData(&feed, step.request);
    EXPECT_EQ(reply.size(), step.size) << step.what;
    EXPECT_EQ(standin::Sha256Hex(reply), step.digest) << step.what;
  }
}

}  // namespace
