// The whole round trip at a fixed seed, pinned by digests taken before the
// request, the frames, the client library and the reader were made fast:
// the request the plug-in packs, and the QuoteRecords that GetMarketData
// keeps from three replies of the real server, every field to the bit.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "LiveServiceFixture.h"
#include "QuoteRequestBuilder.h"
#include "marketdata/MarketData.h"
#include "marketdata/QuoteRequest.h"
#include "service/Packer.h"
#include "shared/Sha256.h"

namespace {

const int kOptions = 2000;
const char kSeed[] = "20261222";

// Codes run from "10000001" for 0 to "10002000" for 1999, all eight digits long, so their text
// order is their numeric order.
std::string Code(int i) { return std::to_string(10000001 + i); }

// Gives 2001 entries, one more than the quotes expected back, because the server leaves out the
// code it does not know.
std::map<std::string, std::string> Options() {
  std::map<std::string, std::string> options;
  for (int i = 0; i < kOptions; ++i) options[Code(i)] = "1";
  options["99999999"] = "1";  // unknown to the server
  return options;
}

// Every field of every record, doubles by their bits ("%a").
std::string Describe(const QuoteMap& quotes) {
  // The digests are taken over this text, so a change to the field order, a separator or the
  // number format changes all three of them.
  std::string text;
  char number[64];
  auto add = [&](double value) {
    // Hexadecimal floating point writes a double exactly, where a short decimal form could round a
    // small difference away.
    std::snprintf(number, sizeof number, "%a;", value);
    text += number;
  };
  for (const auto& entry : quotes) {
    const QuoteRecord& q = entry.second;
    text += entry.first + ";" + q.c_market_no + ";" + q.vc_report_code + ";" + q.vc_stock_name +
            ";" + q.c_stop_flag + ";";
    for (double value : {q.en_yesterday_close_price, q.en_open_price, q.en_uplimited_price,
                         q.en_downlimited_price, q.en_last_price, q.l_busin_amount,
                         q.en_busin_balance, q.en_max_price, q.en_min_price, q.en_avg_price}) {
      add(value);
    }
    for (int level = 0; level < kQuoteLevels; ++level) {
      add(q.en_buyprice[level]);
      add(q.en_saleprice[level]);
      text += std::to_string(q.l_buyqty[level]) + ";" + std::to_string(q.l_saleqty[level]) + ";";
    }
    text += "\n";
  }
  return text;
}

// Starts the server on 2000 generated options and a fixed seed; the reply digests hold only for
// these instruments and this seed.
class MarketDataGoldenTest : public LiveServiceFixture {
 protected:
  // Does not call the base SetUp, which would start the server without these arguments; the
  // library check and the time-out setting are therefore repeated here.
  void SetUp() override {
    ASSERT_NE(nullptr, functions_) << platform::LastLibraryError();
    functions_->tuxputenv(kClientTimeout);
    const std::string instruments = scratch_.Path("instruments.csv");
    {
      // The inner block closes the file, and so flushes it, before the server is started with its
      // path.
      std::ofstream file(instruments);
      file << "U,510050,1,50ETF,2.5,0.2\n";
      for (int i = 0; i < kOptions; ++i) {
        // Even numbers give calls and odd ones puts: 0 writes "C,10000001,1,购0,510050,1.5,10" and
        // 41 writes "P,10000042,1,沽41,510050,1.55,51".
        file << (i % 2 ? "P," : "C,") << Code(i) << ",1," << (i % 2 ? "沽" : "购") << i
             << ",510050," << 1.5 + 0.05 * (i % 40) << "," << 10 + i % 200 << "\n";
      }
    }
    ASSERT_TRUE(server_.Start({"--instruments", instruments, "--seed", kSeed})) << server_.output();
  }
};

TEST(MarketDataGoldenRequestTest, TheRequestOf2000OptionsKeepsEveryByte) {
  CPacker request;
  ASSERT_TRUE(BuildQuoteRequest(Options(), &request));
  const std::string text = request.Pack();
  EXPECT_EQ(text.size(), 38058u);
  EXPECT_EQ(standin::Sha256Hex(text),
            "8c341e6144ac7cbda1d0cfabaab0e0d547f365c6997616fb61c63e989224f053");
}

// Holds the direct text builder to the same length and digest as the CPacker route above, so the
// two expectations must change together.
TEST(MarketDataGoldenRequestTest, TheRequestTextOf2000OptionsKeepsEveryByte) {
  std::string text;
  ASSERT_TRUE(BuildQuoteRequestText(Options(), &text));
  // The packed request counts a closing zero byte in its size; the builder's text gets one here so
  // that both are compared alike.
  text.push_back('\0');
  EXPECT_EQ(text.size(), 38058u);
  EXPECT_EQ(standin::Sha256Hex(text),
            "8c341e6144ac7cbda1d0cfabaab0e0d547f365c6997616fb61c63e989224f053");
}

TEST_F(MarketDataGoldenTest, ThreeRefreshesKeepEveryFieldToTheBit) {
  ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
  const struct {
    std::size_t quotes;
    const char* digest;
  } refreshes[] = {
      {2000, "fc247e5897ec3990a8ba7cc0e21b57528c6e8fa0ef90fa1a4bd44e03da0b6d4c"},
      {2000, "ad2d35041a1f29bd2adc7d4e7ba8bd06f1a10b5e068654e525f847125b1792e1"},
      {2000, "9bd2ec26931ff5a177fd01394e236fe4278f98b52f88819bb51b0e43506b6818"},
  };
  // One object serves all three refreshes, so the second and third run with quotes already held,
  // not from an empty map.
  CMarketData market_data(&client_);
  // The server's feed moves one step per served request, so the digests differ and hold only in
  // this order; an extra request before or between them would shift the results.
  for (const auto& refresh : refreshes) {
    ASSERT_EQ(0, market_data.GetMarketData(Options()));
    const std::string description = Describe(market_data.quotes());
    EXPECT_EQ(market_data.quotes().size(), refresh.quotes);
    EXPECT_EQ(standin::Sha256Hex(description), refresh.digest);
  }
}

}  // namespace
