// A connection's prepared reply: whatever the client asks, each reply is
// byte for byte what a server without it sends, and each request takes one
// step of the market.
#include "server/PreparedReply.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feed/Instrument.h"
#include "hqservice/MarketDataService.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

std::string Request(const std::vector<const char*>& codes) {
  CPacker packer;
  packer.AddColumn(kColReportCode);
  packer.AddColumn(kColMarketNo);
  for (const char* code : codes) {
    packer.AddRow();
    packer.SetValue(0, code);
    packer.SetValue(1, "1");
  }
  std::string text = packer.Pack();
  text.pop_back();
  return text;
}

TEST(MdServerPreparedReplyTest, RepliesAreThoseOfAServerWithoutIt) {
  const std::string both = Request({"10000001", "10000002"});
  const std::string one = Request({"10000003"});
  // What each call sends, and whether another client moves the market
  // just before it.
  struct Call {
    const std::string* request;
    bool other_client_first;
  };
  const Call calls[] = {{&both, false}, {&both, false}, {&both, false}, {&one, false},
                        {&one, false},  {&both, true},  {&both, false}, {&both, false},
                        {&one, true},   {&both, false}};
  mdserver::QuoteFeed plain(mdserver::DefaultInstruments(), 9);
  mdserver::QuoteFeed feed(mdserver::DefaultInstruments(), 9);
  mdserver::PreparedReply prepared(&feed);
  std::string reply;
  int index = 0;
  for (const Call& call : calls) {
    SCOPED_TRACE(index++);
    if (call.other_client_first) {
      plain.Step();
      // The other client's request takes the step already prepared here.
      feed.Step();
    }
    prepared.Serve(call.request->data(), call.request->size(), &reply);
    EXPECT_EQ(mdserver::ServeMarketData(&plain, *call.request), reply);
    prepared.Prepare(call.request->data(), call.request->size());
    // One step prepared ahead, no more.
    EXPECT_EQ(plain.steps() + 1, feed.steps());
  }
}

}  // namespace
