// The arbitrage guards: pairing calls with puts, the parity guard with the
// underlying's price known, unknown or failed, the box guard, and which
// list the guards work on.
#include <string>

#include <gtest/gtest.h>

#include "StrategyFixture.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

// Tests the pairing of calls with puts and the two price guards that rely on it. A test fills an
// entrust list, runs MatchCallToPutList to build the call_put map, then runs a guard that rewrites
// put quotes in place, and compares the records with hand-worked prices. Matching has to come
// first, and again after options are added, because the guards work from the stored pairs. The
// constant here is the tolerance of those comparisons, not a price step.
constexpr double kTick = 1e-9;

// Tests that leave szMarketNo alone rely on the fixture's scheme selecting the Shanghai list,
// which is the one Add fills.
class StrategyArbitrageTest : public StrategyFixture {
 protected:
  // Adds an option (limits 0.0001 to 1.0) and its entrust record to the
  // Shanghai list.
  EntrustInfo& Add(const std::string& code, const char* warrantType, const char* monthType,
                   double strike, double buy, double sale) {
    // Compares text, not pointers. Any type other than put, the empty one included, gets "(".
    const char* stockType = std::string(warrantType) == kWarrantTypePut ? ")" : "(";
    const OptionInfo option =
        MakeOption(code, stockType, warrantType, monthType, strike, 1.0, 0.0001);
    AddOption(option);
    // Adding a code again overwrites its record, so a loop can reset quotes to their starting
    // values.
    EntrustInfo& entrust = strategy_.sh_entrust()[code];
    entrust = MakeEntrust(option, buy, sale);
    return entrust;
  }
  // Indexing inserts a blank record for an unknown code, so a mistyped code shows up as wrong
  // prices and also grows the list.
  EntrustInfo& Record(const std::string& code) { return strategy_.sh_entrust()[code]; }
  void ExpectQuotes(const std::string& code, double buy, double sale) {
    SCOPED_TRACE(code);
    EXPECT_NEAR(buy, Record(code).dBuyPrice, kTick);
    EXPECT_NEAR(sale, Record(code).dSalePrice, kTick);
  }
};

TEST_F(StrategyArbitrageTest, PairsCallsWithPutsOfTheSameMonthAndStrike) {
  Add("C1", "1", "1", 2.5, 0.3, 0.31);
  Add("C2", "1", "1", 2.6, 0.2, 0.21);
  Add("C3", "1", "2", 2.5, 0.3, 0.31);      // other month
  Add("P1", "2", "1", 2.5 + 5e-10, 0.05, 0.06);  // same strike by tolerance
  Add("P2", "2", "1", 2.6, 0.05, 0.06);
  // P3 comes after P2, and the last match wins, so C2 would pair with P3 if the tolerance were
  // wide enough to accept a gap of 2e-9.
  Add("P3", "2", "1", 2.6 + 2e-9, 0.05, 0.06);   // not the same strike
  EXPECT_EQ(0, strategy_.MatchCallToPutList());
  const CodeTextMap expected = {{"C1", "P1"}, {"C2", "P2"}};
  EXPECT_EQ(expected, strategy_.call_put());
  EXPECT_EQ(1, capture_.RecordsWith("mapEntrustList.size() = 6"));
  EXPECT_EQ(1, capture_.RecordsWith("call = C1put = P1"));
}

TEST_F(StrategyArbitrageTest, ACallKeepsTheLastMatchingPutAndAPutServesSeveralCalls) {
  Add("C1", "1", "1", 2.5, 0.3, 0.31);
  Add("C2", "1", "1", 2.5, 0.3, 0.31);
  Add("P1", "2", "1", 2.5, 0.05, 0.06);
  Add("P2", "2", "1", 2.5, 0.05, 0.06);
  strategy_.MatchCallToPutList();
  // A later match overwrites an earlier one, and a put is not used up by being paired: P2 serves
  // both calls and P1 ends up in no pair.
  const CodeTextMap expected = {{"C1", "P2"}, {"C2", "P2"}};
  EXPECT_EQ(expected, strategy_.call_put());
}

TEST_F(StrategyArbitrageTest, AnEntryOfNeitherTypeCountsAsBoth) {
  // With an empty warrant type the entry passes as call and as put, and it trivially shares its
  // own month and strike, so it pairs with itself.
  Add("X1", "", "1", 2.5, 0.3, 0.31);
  strategy_.MatchCallToPutList();
  const CodeTextMap expected = {{"X1", "X1"}};
  EXPECT_EQ(expected, strategy_.call_put());
}

TEST_F(StrategyArbitrageTest, PairingUsesTheListOfTheSchemesMarket) {
  Add("C1", "1", "1", 2.5, 0.3, 0.31);
  Add("P1", "2", "1", 2.5, 0.05, 0.06);
  // A leftover pair shows that matching empties the map even when the selected list yields
  // nothing.
  strategy_.call_put()["OLD"] = "OLD";
  param_.szMarketNo = kMarketNoFutures;
  strategy_.MatchCallToPutList();
  EXPECT_TRUE(strategy_.call_put().empty());
  param_.szMarketNo = kMarketNoShenzhen;
  // The records are moved to the Shenzhen list, so the one pair found can only come from there.
  strategy_.sz_entrust() = strategy_.sh_entrust();
  strategy_.sh_entrust().clear();
  strategy_.MatchCallToPutList();
  EXPECT_EQ(1u, strategy_.call_put().size());
}

TEST_F(StrategyArbitrageTest, ParityLiftsThePutsSaleWhenTheUnderlyingIsKnown) {
  Add("C1", "1", "1", 2.5, 0.3, 0.31);
  Add("P1", "2", "1", 2.5, 0.05, 0.09);
  // The underlying's price is looked up by the call's code. The buy side stays put, as S + Bp =
  // 2.75 does not exceed Sc + K = 2.81.
  underlying_.SetPrice("C1", 2.7);
  strategy_.MatchCallToPutList();
  strategy_.PreventParityArbitrage(strategy_.sh_entrust());
  // S + Sp = 2.79 < Bc + K = 2.80: Sp = 0.10.
  ExpectQuotes("P1", 0.05, 0.1);
  ExpectQuotes("C1", 0.3, 0.31);
  const std::vector<std::string> asked = {"C1"};
  EXPECT_EQ(asked, underlying_.asked);
  EXPECT_EQ(1, capture_.RecordsWith(" 平价套利之前 Bc=0.3Sc=0.31Bp=0.05Sp=0.09K=2.5S=2.7"));
  EXPECT_EQ(1, capture_.RecordsWith(" 平价套利之后 Bc=0.3Sc=0.31Bp=0.05Sp=0.1K=2.5S=2.7"));
  EXPECT_TRUE(capture_.entries().empty());
}

TEST_F(StrategyArbitrageTest, ParityLowersThePutsBuyThenRevalidationLiftsItToTheGrid) {
  Add("C1", "1", "1", 2.5, 0.3, 0.31);
  Add("P1", "2", "1", 2.5, 0.05, 0.09);
  // Only the buy bound is broken here: S + Sp = 2.99 is already above Bc + K = 2.80, so the sale
  // keeps 0.09.
  underlying_.SetPrice("C1", 2.9);
  strategy_.MatchCallToPutList();
  strategy_.PreventParityArbitrage(strategy_.sh_entrust());
  // S + Bp = 2.95 > Sc + K = 2.81: Bp = -0.09, lifted to the limit-down
  // 0.0001 and up to the put grid (0.0005).
  ExpectQuotes("P1", 0.0005, 0.09);
}

TEST_F(StrategyArbitrageTest, ParityAtTheBoundIsLeftAlone) {
  // These prices are exact binary fractions, so both sums are exactly 2.75 and rounding cannot tip
  // the comparison.
  Add("C1", "1", "1", 2.5, 0.25, 0.5);
  Add("P1", "2", "1", 2.5, 0.125, 0.25);
  underlying_.SetPrice("C1", 2.5);  // S + Sp == Bc + K exactly
  strategy_.MatchCallToPutList();
  strategy_.PreventParityArbitrage(strategy_.sh_entrust());
  ExpectQuotes("P1", 0.125, 0.25);
}

TEST_F(StrategyArbitrageTest, ParityWithoutAnUnderlyingPriceLeavesThePairAlone) {
  struct Case {
    const char* name;
    double price;
  };
  const Case cases[] = {{"no row", 0.0}, {"zero within tolerance", 5e-10}, {"negative", -2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Add("C1", "1", "1", 2.5, 0.3, 0.31);
    // Off the grid, so that the revalidation shows.
    Add("P1", "2", "1", 2.5, 0.0502, 0.0903);
    underlying_.SetPrice("C1", c.price);
    strategy_.MatchCallToPutList();
    strategy_.PreventParityArbitrage(strategy_.sh_entrust());
    // Revalidation still runs when parity is skipped: on the 0.0005 grid the buy goes up from
    // 0.0502 and the sale down from 0.0903.
    ExpectQuotes("P1", 0.0505, 0.09);
    EXPECT_EQ(0, capture_.RecordsWith("平价套利之前"));
    EXPECT_TRUE(capture_.entries().empty());
  }
}

TEST_F(StrategyArbitrageTest, AFailedUnderlyingLookupIsReportedAndLeavesThePairAlone) {
  Add("C1", "1", "1", 2.5, 0.3, 0.31);
  Add("P1", "2", "1", 2.5, 0.0502, 0.0903);
  Add("C2", "1", "1", 2.6, 0.3, 0.31);
  Add("P2", "2", "1", 2.6, 0.05, 0.09);
  underlying_.SetFailed("C1");
  underlying_.SetFailed("C2");
  strategy_.MatchCallToPutList();
  strategy_.PreventParityArbitrage(strategy_.sh_entrust());
  ExpectQuotes("P1", 0.0505, 0.09);
  ExpectQuotes("P2", 0.05, 0.09);
  // Asserted first, because the loop below would pass without checking anything if no entry had
  // been captured.
  ASSERT_EQ(2u, capture_.entries().size());  // once per pair
  for (const HostEntry& entry : capture_.entries()) {
    EXPECT_EQ(kHostHandle, entry.handle);
    EXPECT_EQ('3', entry.type);
    EXPECT_EQ("查询出错", entry.title);
    EXPECT_EQ("方案序号：17，查询标的价格失败，请查看日志", entry.message);
  }
}

TEST_F(StrategyArbitrageTest, BoxLowersTheInnerPutsBuy) {
  Add("C1", "1", "1", 2.5, 0.30, 0.31);
  Add("P1", "2", "1", 2.5, 0.20, 0.22);
  Add("C2", "1", "1", 2.6, 0.25, 0.26);
  Add("P2", "2", "1", 2.6, 0.35, 0.36);
  strategy_.MatchCallToPutList();
  strategy_.PreventBoxtypeArbitrage(strategy_.sh_entrust());
  // Sp1 - Bp2 = -0.13 < Bc1 - Sc2 + K1 - K2 = -0.06: Bp2 = 0.26 + 0.22 - 0.30 + 0.1.
  ExpectQuotes("P2", 0.28, 0.36);
  ExpectQuotes("P1", 0.20, 0.22);
  ExpectQuotes("C1", 0.30, 0.31);
  ExpectQuotes("C2", 0.25, 0.26);
  EXPECT_EQ(2, capture_.RecordsWith("箱式套利之前 Bc1="));
  // Bp2 is still 0.35 in this text, so the record is written before the adjustment. The other of
  // the two records carries different figures.
  EXPECT_EQ(1, capture_.RecordsWith(
                   "箱式套利之前 Bc1=0.3Sc1=0.31Bp1=0.2Sp1=0.22Bc2=0.25Sc2=0.26Bp2=0.35Sp2=0.36"));
}

TEST_F(StrategyArbitrageTest, BoxRaisesTheInnerPutsSale) {
  Add("C1", "1", "1", 2.5, 0.30, 0.31);
  Add("P1", "2", "1", 2.5, 0.40, 0.41);
  Add("C2", "1", "1", 2.6, 0.25, 0.26);
  Add("P2", "2", "1", 2.6, 0.20, 0.21);
  strategy_.MatchCallToPutList();
  // The buy bound holds here, since Sp1 - Bp2 = 0.21 is not below Bc1 - Sc2 + K1 - K2 = -0.06, so
  // just the sale of P2 moves.
  strategy_.PreventBoxtypeArbitrage(strategy_.sh_entrust());
  // Bp1 - Sp2 = 0.19 > Sc1 - Bc2 + K1 - K2 = -0.04: Sp2 = 0.25 + 0.40 - 0.31 + 0.1.
  ExpectQuotes("P2", 0.20, 0.44);
  ExpectQuotes("P1", 0.40, 0.41);
}

TEST_F(StrategyArbitrageTest, GuardRunsTheBoxOnlyFromTwoPairs) {
  Add("C1", "1", "1", 2.5, 0.3, 0.31);
  Add("P1", "2", "1", 2.5, 0.05, 0.09);
  underlying_.SetPrice("C1", 2.7);
  strategy_.MatchCallToPutList();
  strategy_.GuardArbitrage();
  // The lifted sale proves that parity ran although a single pair is too few for the box.
  ExpectQuotes("P1", 0.05, 0.1);
  EXPECT_EQ(0, capture_.RecordsWith("箱式套利之前"));

  Add("C2", "1", "1", 2.6, 0.2, 0.21);
  Add("P2", "2", "1", 2.6, 0.05, 0.09);
  // Adding options does not touch the pair map, so the second pair exists for the guard only after
  // matching again.
  strategy_.MatchCallToPutList();
  strategy_.GuardArbitrage();
  EXPECT_EQ(2, capture_.RecordsWith("箱式套利之前"));
}

// Parity moves a put only when it pays against the call's buy (its sale) or
// the call's sale (its buy): a put quoted between the call's buy and sale
// plus the strike gap (K - S = -0.2, so between 0.10 and 0.12) stays.
TEST_F(StrategyArbitrageTest, ParityLeavesAPutBetweenTheCallsQuotesPlusTheStrikeGap) {
  Add("C1", "1", "1", 2.5, 0.30, 0.32);
  Add("P1", "2", "1", 2.5, 0.1005, 0.1195);
  underlying_.SetPrice("C1", 2.7);
  strategy_.MatchCallToPutList();
  strategy_.PreventParityArbitrage(strategy_.sh_entrust());
  ExpectQuotes("P1", 0.1005, 0.1195);
  ExpectQuotes("C1", 0.30, 0.32);
}

// The box guard likewise: the inner put's buy is lowered only when the outer
// put's sale minus it is below Bc1 - Sc2 + K1 - K2 (-0.07 here), its sale
// raised only when the outer put's buy minus it is above Sc1 - Bc2 + K1 - K2
// (-0.03); a put between those and the other calls' quotes stays.
TEST_F(StrategyArbitrageTest, BoxLeavesPutsBetweenTheCallsBuyAndSaleBounds) {
  struct Case {
    const char* name;
    double bp2;
    double sp2;
  };
  // Sp1 - Bp2 = -0.06 (between -0.07 and the -0.05 of either call's other
  // price); Bp1 - Sp2 = -0.04 (between -0.05 and -0.03).
  const Case cases[] = {{"buy of the inner put", 0.28, 0.30}, {"sale of the inner put", 0.23, 0.24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strategy_.sh_entrust().clear();
    Add("C1", "1", "1", 2.5, 0.30, 0.32);
    Add("P1", "2", "1", 2.5, 0.20, 0.22);
    Add("C2", "1", "1", 2.6, 0.25, 0.27);
    Add("P2", "2", "1", 2.6, c.bp2, c.sp2);
    strategy_.MatchCallToPutList();
    strategy_.PreventBoxtypeArbitrage(strategy_.sh_entrust());
    ExpectQuotes("P1", 0.20, 0.22);
    ExpectQuotes("P2", c.bp2, c.sp2);
  }
}

// The same with one put shared by two calls of one strike (the guard then
// reads the put's buy and sale from one record): Sp - Bp = 0.125 is not
// below Bc1 - Sc2 (0 in the first case), and Bp - Sp = -0.125 not above
// Sc1 - Bc2 (0.0625 in the second), while either call's other price would
// move it.  Binary fractions keep every bound exact.
TEST_F(StrategyArbitrageTest, BoxLeavesASharedPutBetweenTheBounds) {
  struct Case {
    const char* name;
    double bc1, sc1, bc2, sc2;
  };
  const Case cases[] = {{"buy of the put", 0.5, 0.75, 0.4375, 0.5},
                        {"sale of the put", 0.25, 0.5, 0.4375, 0.5625}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strategy_.sh_entrust().clear();
    Add("C1", "1", "1", 2.5, c.bc1, c.sc1);
    Add("C2", "1", "1", 2.5, c.bc2, c.sc2);
    Add("P1", "2", "1", 2.5, 0.25, 0.375);
    strategy_.MatchCallToPutList();
    strategy_.PreventBoxtypeArbitrage(strategy_.sh_entrust());
    ExpectQuotes("P1", 0.25, 0.375);
  }
}

// A put paired with two calls is one record: each guard sees what the
// previous pair made of it.
TEST_F(StrategyArbitrageTest, ParityMovesASharedPutForEachPairInTurn) {
  Add("C1", "1", "1", 2.5, 0.30, 0.31);
  Add("C2", "1", "1", 2.5, 0.32, 0.33);
  Add("P1", "2", "1", 2.5, 0.05, 0.09);
  underlying_.SetPrice("C1", 2.7);
  underlying_.SetPrice("C2", 2.7);
  strategy_.MatchCallToPutList();
  const CodeTextMap pairs = {{"C1", "P1"}, {"C2", "P1"}};
  ASSERT_EQ(pairs, strategy_.call_put());
  strategy_.PreventParityArbitrage(strategy_.sh_entrust());
  // C1 lifts the sale to 0.10, then C2 to 0.12.
  ExpectQuotes("P1", 0.05, 0.12);
  EXPECT_EQ(1, capture_.RecordsWith(" 平价套利之后 Bc=0.3Sc=0.31Bp=0.05Sp=0.1K=2.5S=2.7"));
  EXPECT_EQ(1, capture_.RecordsWith(" 平价套利之前 Bc=0.32Sc=0.33Bp=0.05Sp=0.1K=2.5S=2.7"));
}

TEST_F(StrategyArbitrageTest, BoxSeesTheSharedPutAsTheFirstPairLeftIt) {
  // Exact binary fractions, so the second comparison meets its bound
  // exactly.  C1 outer, C2 inner: Bp - Sp = -0.125 > Sc1 - Bc2 = -0.25, so
  // the shared put's sale becomes Bc2 + Bp - Sc1 = 0.375.  C2 outer, C1
  // inner: Sp - Bp = 0.25 is not below Bc2 - Sc1 = 0.25, so its buy stays
  // (a guard working on the put as it was would see 0.125 and lower it).
  Add("C1", "1", "1", 2.5, 0.1875, 0.25);
  Add("C2", "1", "1", 2.5, 0.5, 0.625);
  Add("P1", "2", "1", 2.5, 0.125, 0.25);
  strategy_.MatchCallToPutList();
  strategy_.PreventBoxtypeArbitrage(strategy_.sh_entrust());
  ExpectQuotes("P1", 0.125, 0.375);
  ExpectQuotes("C1", 0.1875, 0.25);
  ExpectQuotes("C2", 0.5, 0.625);
}

TEST_F(StrategyArbitrageTest, FuturesSchemesRevalidateOnlyTheShanghaiList) {
  Add("C1", "1", "1", 2.5, 0.30004, 0.31);
  const OptionInfo option = MakeOption("Z1", "(", "1", "1", 2.5, 1.0, 0.0001);
  AddOption(option);
  strategy_.sz_entrust()["Z1"] = MakeEntrust(option, 0.30004, 0.31);
  param_.szMarketNo = kMarketNoFutures;
  strategy_.MatchCallToPutList();
  strategy_.GuardArbitrage();
  EXPECT_TRUE(strategy_.call_put().empty());
  // The call grid is finer than the put grid: 0.30004 rises to 0.3001. Z1 starts from the same buy
  // price and keeps it, which shows the Shenzhen list was not visited.
  ExpectQuotes("C1", 0.3001, 0.31);
  EXPECT_NEAR(0.30004, strategy_.sz_entrust()["Z1"].dBuyPrice, kTick);
}

}  // namespace
}  // namespace strategytest
