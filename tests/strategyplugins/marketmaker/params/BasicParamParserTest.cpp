/*
 * Checks how ParseBasicParams splits the '|'-separated basicParam of a BaseParamSource into the
 * fields of a BaseParam, and how the source's numbers and strategy texts are carried over. The
 * tests build their source with Source(), change it where a case needs more, parse it into a fresh
 * BaseParam and compare the fields. The last test collects the log instead and pins the order and
 * wording of the trace records.
 */
#include "params/BasicParamParser.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogRecordCapture.h"
#include "ParamsTestSupport.h"

namespace {

using logtest::LogRecordCapture;

// Sets only the two numbers and the basic text; a test that needs the four strategy texts assigns
// them on the returned source before parsing.
BaseParamSource Source(const std::string& basic) {
  BaseParamSource source;
  source.operatorNo = 1001;
  source.schemaId = 42;
  source.basicParam = basic;
  return source;
}

// The position alone decides where a field goes. Pairs that hold equal values here (fields 0 and
// 3, fields 7 and 8) differ in TracesEighteenFieldsInOrder, which would show a swap.
TEST(ParamsBasicParam, TwelveFields) {
  BaseParam param;
  ParseBasicParams(Source("1|30|60|1|A1|S1|7|0.0001|0.0001|10|11|12"), &param);
  EXPECT_EQ("1001", param.szOperatorNo);
  EXPECT_EQ("42", param.szSchemaId);
  EXPECT_EQ(1, param.iRunStrategy);
  EXPECT_EQ(30, param.iEntrustInterval);
  EXPECT_EQ(60, param.iRevokeInterval);
  EXPECT_EQ(1, param.iWhenNoPrice);
  EXPECT_EQ("A1", param.szStockHolder);
  EXPECT_EQ("S1", param.szSeat);
  EXPECT_EQ("7", param.szMarketNo);
  EXPECT_DOUBLE_EQ(0.0001, param.dCallMinInterval);
  EXPECT_DOUBLE_EQ(0.0001, param.dPutMinInterval);
  EXPECT_EQ("10", param.szFundId);
  EXPECT_EQ("11", param.szAssetId);
  EXPECT_EQ("12", param.szCombiId);
  EXPECT_EQ("", param.szTargetCode);
}

// A text without a separator is a single field 0. A short text is not an error: the other eleven
// fields end up zero or empty.
TEST(ParamsBasicParam, OneFieldLeavesTheRestZeroOrEmpty) {
  BaseParam param;
  ParseBasicParams(Source("2"), &param);
  EXPECT_EQ(2, param.iRunStrategy);
  EXPECT_EQ(0, param.iEntrustInterval);
  EXPECT_EQ(0, param.iRevokeInterval);
  EXPECT_EQ(0, param.iWhenNoPrice);
  EXPECT_EQ("", param.szStockHolder);
  EXPECT_EQ("", param.szSeat);
  EXPECT_EQ("", param.szMarketNo);
  EXPECT_EQ(0.0, param.dCallMinInterval);
  EXPECT_EQ(0.0, param.dPutMinInterval);
  EXPECT_EQ("", param.szFundId);
  EXPECT_EQ("", param.szAssetId);
  EXPECT_EQ("", param.szCombiId);
}

// Integer fields read as atoi reads an ordinary text, and saturate past the
// int range instead of wrapping.
TEST(ParamsBasicParam, IntegerFieldsSaturate) {
  BaseParam param;
  // 4294967297 is 2^32 + 1, which would come out as a harmless looking 1 if it were cut to 32
  // bits; INT_MAX is expected instead.
  ParseBasicParams(Source("12abc|99999999999|-99999999999|4294967297"), &param);
  EXPECT_EQ(12, param.iRunStrategy);
  EXPECT_EQ(INT_MAX, param.iEntrustInterval);
  EXPECT_EQ(INT_MIN, param.iRevokeInterval);
  EXPECT_EQ(INT_MAX, param.iWhenNoPrice);
}

TEST(ParamsBasicParam, ExtraFieldsIgnoredAndTextsKeptAsGiven) {
  // Fourteen fields: 13 and 14 have no place to go. The empty field 2 reads as 0 and still counts,
  // so " A1 " stays field 4.
  BaseParamSource source = Source("x|30||1| A1 |S1|7|abc|0.2|10|11|12|13|14");
  source.operatorNo = -5;
  source.gatherStrategy = "<BuyRatio>1</BuyRatio>";
  source.priceModify = "<BuyModify>0.01</BuyModify>";
  source.ratioModify = "r";
  source.respRatioModify = "q";
  BaseParam param;
  ParseBasicParams(source, &param);
  EXPECT_EQ("-5", param.szOperatorNo);
  EXPECT_EQ(0, param.iRunStrategy);   // not a number
  EXPECT_EQ(0, param.iRevokeInterval);
  EXPECT_EQ(" A1 ", param.szStockHolder);
  EXPECT_EQ(0.0, param.dCallMinInterval);
  EXPECT_DOUBLE_EQ(0.2, param.dPutMinInterval);
  EXPECT_EQ("12", param.szCombiId);
  EXPECT_EQ("<BuyRatio>1</BuyRatio>", param.szGatherParam);
  EXPECT_EQ("<BuyModify>0.01</BuyModify>", param.szPriceModifyParam);
  EXPECT_EQ("r", param.szRatioModifyParam);
  EXPECT_EQ("q", param.szRespRatioModifyParam);
}

// The line number is part of the expected text, from 140 for szOperatorNo to 157 for
// szRespRatioModifyParam, so a change to the records' order or line numbers has to be matched
// here.
TEST(ParamsBasicParam, TracesEighteenFieldsInOrder) {
  BaseParamSource source = Source("2|30|60|1|A1|S1|7|0.0001|0.05|10|11|12");
  source.gatherStrategy = "g";
  source.priceModify = "p";
  source.ratioModify = "r";
  source.respRatioModify = "q";
  BaseParam param;
  LogRecordCapture capture;
  ParseBasicParams(source, &param);

  const char* expected[] = {
      "szOperatorNo1001", "szSchemaId42",   "iRunStrategy2",       "iEntrustInterval30",
      "iRevokeInterval60", "iWhenNoPrice1", "szStockHolderA1",     "szSeatS1",
      "szMarketNo7",      "dCallMinInterval0.0001", "dPutMinInterval0.05", "szFundId10",
      "szAssetId11",      "szCombiId12",    "szGatherParamg",      "szPriceModifyParamp",
      "szRatioModifyParamr", "szRespRatioModifyParamq",
  };
  const std::vector<std::string>& records = capture.records();
  // Ends the test on a wrong count, since the loop indexes records 0 to 17.
  ASSERT_EQ(18u, records.size());
  for (int i = 0; i < 18; ++i) {
    const std::string suffix = std::string(" DEBUG ParseBasicParams m_baseParam->") + expected[i] +
                               " - .\\BasicParamParser.cpp:" + std::to_string(140 + i) + "\n";
    EXPECT_TRUE(EndsWith(records[i], suffix)) << records[i];
  }
}

}  // namespace
