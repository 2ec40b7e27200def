// Hard limits: a side goes out only when, with every live order of its
// direction and every side admitted before it filled, no limit is passed.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "risk/ExposureLimits.h"

namespace risk {
namespace {

OptionExposure Option(const std::string& code, int net, int liveBuy, int liveSale, int amount) {
  OptionExposure o;
  o.code = code;
  o.underlying = "510050";
  o.net = net;
  o.liveBuy = liveBuy;
  o.liveSale = liveSale;
  o.buyAmount = amount;
  o.saleAmount = amount;
  return o;
}

TEST(ExposureLimits, NetPositionPerOptionCountsLiveOrdersAsFilled) {
  struct Case {
    const char* name;
    int net;
    int liveBuy;
    int liveSale;
    int amount;
    bool buy;
    bool sale;
  };
  const Case cases[] = {
      {"inside with room", 0, 0, 0, 5, true, true},
      {"a buy reaching the limit exactly", 25, 0, 0, 5, true, true},
      {"a buy past it", 28, 0, 0, 5, false, true},
      {"live buys fill the room", 20, 8, 0, 5, false, true},
      {"live sales do not help the buy", 28, 0, 10, 5, false, true},
      {"a sale past the short limit", -28, 0, 0, 5, true, false},
      {"live sales fill the short room", -20, 0, 8, 5, true, false},
      {"over the limit: only the reducing sale", 40, 0, 0, 5, false, true},
      {"over the short limit: only the reducing buy", -40, 0, 0, 5, true, false},
  };
  RiskSettings s;
  s.positionLimit = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<LimitKey> withheld;
    const std::vector<SideVerdict> v =
        DecideSides(s, {Option("C1", c.net, c.liveBuy, c.liveSale, c.amount)}, &withheld);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(c.buy, v[0].buy);
    EXPECT_EQ(c.sale, v[0].sale);
    EXPECT_EQ(c.buy && c.sale ? 0u : 1u, withheld.count({LimitKind::kPosition, "C1"}));
  }
}

TEST(ExposureLimits, NetDeltaPerUnderlyingAdmitsInOrder) {
  RiskSettings s;
  s.deltaLimit = 10.0;
  // Two calls of delta 0.5 buying 10 each (5 each) and a put of delta -0.5
  // selling 10 (5 more) and buying 2 (-1), on one underlying, flat.
  OptionExposure c1 = Option("C1", 0, 0, 0, 10);
  c1.delta = 0.5;
  c1.saleAmount = 0;
  OptionExposure c2 = c1;
  c2.code = "C2";
  OptionExposure p1 = Option("P1", 0, 0, 0, 10);
  p1.delta = -0.5;
  p1.buyAmount = 2;
  // The same put on another underlying is judged on its own.
  OptionExposure other = p1;
  other.code = "P9";
  other.underlying = "510300";
  std::set<LimitKey> withheld;
  const std::vector<SideVerdict> v = DecideSides(s, {c1, c2, p1, other}, &withheld);
  ASSERT_EQ(4u, v.size());
  EXPECT_TRUE(v[0].buy && v[0].sale);
  EXPECT_TRUE(v[1].buy && v[1].sale);
  EXPECT_TRUE(v[2].buy);
  EXPECT_FALSE(v[2].sale);  // +5 on top of +10 from the two call buys
  EXPECT_TRUE(v[3].buy && v[3].sale);
  EXPECT_EQ((std::set<LimitKey>{{LimitKind::kDelta, "510050"}}), withheld);
}

TEST(ExposureLimits, NetDeltaCountsPositionsAndLiveOrders) {
  RiskSettings s;
  s.deltaLimit = 10.0;
  // 16 long of delta 0.5 (8) with 6 live buys (3 more): a buy of 2 (1 more)
  // could reach 12, past 10, so only the sale goes.
  OptionExposure c = Option("C1", 16, 6, 0, 2);
  c.delta = 0.5;
  const std::vector<SideVerdict> v = DecideSides(s, {c}, nullptr);
  EXPECT_FALSE(v[0].buy);
  EXPECT_TRUE(v[0].sale);
  // Without the live buys the buy fits (8 + 1 = 9).
  c.liveBuy = 0;
  const std::vector<SideVerdict> w = DecideSides(s, {c}, nullptr);
  EXPECT_TRUE(w[0].buy && w[0].sale);
}

TEST(ExposureLimits, NetVegaPerUnderlying) {
  RiskSettings s;
  s.vegaLimit = 1.0;
  OptionExposure c = Option("C1", -9, 0, 0, 2);
  c.vega = 0.1;  // net vega -0.9; a sale of 2 takes it to -1.1
  std::set<LimitKey> withheld;
  const std::vector<SideVerdict> v = DecideSides(s, {c}, &withheld);
  EXPECT_TRUE(v[0].buy);
  EXPECT_FALSE(v[0].sale);
  EXPECT_EQ(1u, withheld.count({LimitKind::kVega, "510050"}));
}

TEST(ExposureLimits, NoLimitNoVerdict) {
  const std::vector<SideVerdict> v = DecideSides(RiskSettings(), {Option("C1", 500, 90, 90, 50)},
                                                 nullptr);
  EXPECT_TRUE(v[0].buy && v[0].sale);
}

TEST(ExposureLimits, TheWatchTellsEachLimitOnceReachedAndOnceLeft) {
  LimitWatch watch;
  const LimitKey c1{LimitKind::kPosition, "C1"};
  const LimitKey u{LimitKind::kDelta, "510050"};
  std::vector<LimitKey> reached;
  std::vector<LimitKey> cleared;
  watch.Update({c1}, &reached, &cleared);
  EXPECT_EQ(std::vector<LimitKey>{c1}, reached);
  EXPECT_TRUE(cleared.empty());
  reached.clear();
  watch.Update({c1, u}, &reached, &cleared);
  EXPECT_EQ(std::vector<LimitKey>{u}, reached);
  EXPECT_TRUE(cleared.empty());
  reached.clear();
  watch.Update({u}, &reached, &cleared);
  EXPECT_TRUE(reached.empty());
  EXPECT_EQ(std::vector<LimitKey>{c1}, cleared);
}

}  // namespace
}  // namespace risk
