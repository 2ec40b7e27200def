/*
 * Checks ParseStartText, which reads an amount, a comma and a list of bands separated by ';' into
 * iRespMinAmount and mapIntervalRatio. The fixture holds the parameter being filled and the events
 * the parser reports; tests go through Parse() and compare bands with ExpectBand(). A successful
 * parse gives six bands however many the text holds, while a null or empty text fails, reports one
 * event and leaves the parameter as it was. The last tests pin the trace records and their absence
 * above the DEBUG threshold.
 */
#include "params/StartTextParser.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogRecordCapture.h"
#include "ParamsTestSupport.h"
#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "hostapi/HostFunctions.h"

namespace {

using logtest::LogRecordCapture;

// Holds copies, since the reporter receives plain pointers. The type is widened from char to int
// so that it compares and prints as a number.
struct Event {
  int type;
  std::string title;
  std::string text;
};

// GoogleTest makes a new fixture for each test, so both members start out fresh. Several Parse()
// calls within one test share them.
class ParamsStartText : public testing::Test {
 protected:
  int Parse(const char* text) {
    return ParseStartText(text, &param_, [this](char type, const char* title, const char* message) {
      events_.push_back(Event{type, title, message});
    });
  }

  // The count is asserted first because at() throws for a missing band. The trace adds the band
  // number to a failure, which helps when this is called in a loop.
  void ExpectBand(int band, double thisMonth, double nextMonth, double thisSeason, double nextSeason) {
    SCOPED_TRACE(band);
    ASSERT_EQ(1u, param_.mapIntervalRatio.count(band));
    const IntervalRatio& ratio = param_.mapIntervalRatio.at(band);
    EXPECT_DOUBLE_EQ(thisMonth, ratio.dIntervalRatioThisMonth);
    EXPECT_DOUBLE_EQ(nextMonth, ratio.dIntervalRatioNextMonth);
    EXPECT_DOUBLE_EQ(thisSeason, ratio.dIntervalRatioThisSeason);
    EXPECT_DOUBLE_EQ(nextSeason, ratio.dIntervalRatioNextSeason);
  }

  BaseParam param_;
  std::vector<Event> events_;
};

// Without a comma the whole text is the amount. The bands 0 to 5 are still created, all zero, so a
// lookup of any of them succeeds.
TEST_F(ParamsStartText, AmountAloneGivesSixZeroBands) {
  LogRecordCapture capture;
  EXPECT_EQ(kResultOk, Parse("100"));
  EXPECT_EQ(100, param_.iRespMinAmount);
  ASSERT_EQ(6u, param_.mapIntervalRatio.size());
  for (int band = 0; band < 6; ++band) ExpectBand(band, 0, 0, 0, 0);
  EXPECT_TRUE(events_.empty());
}

// Wrapping would turn 2^32 + 10 into 10. Each call overwrites the amount of the one before, and a
// comma with nothing behind it is accepted.
TEST_F(ParamsStartText, AmountSaturatesAndKeepsAtoisReading) {
  LogRecordCapture capture;
  EXPECT_EQ(kResultOk, Parse("4294967306,0|1|2|3|4"));  // 2^32 + 10
  EXPECT_EQ(INT_MAX, param_.iRespMinAmount);
  EXPECT_EQ(kResultOk, Parse("-99999999999"));
  EXPECT_EQ(INT_MIN, param_.iRespMinAmount);
  EXPECT_EQ(kResultOk, Parse("12abc,"));
  EXPECT_EQ(12, param_.iRespMinAmount);
}

// An empty amount reads as 0 and does not keep the band behind the comma from being read.
TEST_F(ParamsStartText, LeadingCommaAndOneBand) {
  LogRecordCapture capture;
  EXPECT_EQ(kResultOk, Parse(",0|1|2|3|4"));
  EXPECT_EQ(0, param_.iRespMinAmount);
  ExpectBand(0, 1, 2, 3, 4);
  for (int band = 1; band < 6; ++band) ExpectBand(band, 0, 0, 0, 0);
}

TEST_F(ParamsStartText, FullTableIgnoresWhatFollows) {
  LogRecordCapture capture;
  // The first field of a band is only a label: a to f are not numbers, yet the bands are filled as
  // 0 to 5 by position. Band c has a label and nothing else, so its four ratios are 0.
  EXPECT_EQ(kResultOk, Parse("5,a|0.1|0.2|0.3|0.4;b|1.1|1.2;c;d|3|3|3|3;e|4|4|4|4|99;f|5|5|5|5;g|9|9|9|9,tail"));
  EXPECT_EQ(5, param_.iRespMinAmount);
  ExpectBand(0, 0.1, 0.2, 0.3, 0.4);
  ExpectBand(1, 1.1, 1.2, 0, 0);  // missing fields read as 0
  ExpectBand(2, 0, 0, 0, 0);
  ExpectBand(3, 3, 3, 3, 3);
  ExpectBand(4, 4, 4, 4, 4);      // a sixth field is ignored
  ExpectBand(5, 5, 5, 5, 5);
  EXPECT_EQ(6u, param_.mapIntervalRatio.size());  // the seventh band is ignored
}

// A null or an empty start text is reported and fails.
struct RejectCase {
  const char* text;
  const char* expectedMessage;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << (c.text == nullptr ? "null text" : "empty text"); }

class ParamsStartTextRejects : public ParamsStartText, public testing::WithParamInterface<RejectCase> {};

TEST_P(ParamsStartTextRejects, ReportsAndFails) {
  const RejectCase& c = GetParam();
  // A value other than 0, so that an amount left alone can be told from one that was reset.
  param_.iRespMinAmount = 9;
  EXPECT_EQ(kResultFailed, Parse(c.text));
  ASSERT_EQ(1u, events_.size());
  EXPECT_EQ(51, events_[0].type);
  EXPECT_EQ("传入策略参数", events_[0].title);
  EXPECT_EQ(c.expectedMessage, events_[0].text);
  EXPECT_EQ(9, param_.iRespMinAmount);
  EXPECT_TRUE(param_.mapIntervalRatio.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ParamsStartTextRejects,
                         testing::Values(RejectCase{nullptr, "传入策略参数失败"},
                                         RejectCase{"", "传入策略参数为空"}));

// Compares the title byte by byte, because the bytes of a Chinese literal depend on the character
// set the compiler uses for strings.
TEST_F(ParamsStartText, MessagesAreGbk) {
  EXPECT_EQ(hostapi::kEventFailure, 51);
  EXPECT_EQ(std::string("\xB4\xAB\xC8\xEB\xB2\xDF\xC2\xD4\xB2\xCE\xCA\xFD"), kTitleStartParam);
}

// A default-constructed reporter must not get in the way: the failure still comes back as the
// result.
TEST_F(ParamsStartText, WorksWithoutReporter) {
  EXPECT_EQ(kResultFailed, ParseStartText(nullptr, &param_, EventReporter()));
  EXPECT_EQ(kResultFailed, ParseStartText("", &param_, EventReporter()));
}

TEST_F(ParamsStartText, TracesEveryValueAtFixedLines) {
  LogRecordCapture capture;
  ASSERT_EQ(kResultOk, Parse("7,x|0.5|1|2|3;y|0.125"));
  const std::vector<std::string>& records = capture.records();
  // One record for the amount, then four for each of the six bands, including bands the text does
  // not mention.
  ASSERT_EQ(25u, records.size());
  EXPECT_TRUE(EndsWith(records[0], " DEBUG ParseStartText m_baseParam->iRespMinAmount = 7 - .\\StartTextParser.cpp:49\n"))
      << records[0];

  const char* names[] = {"ThisMonth", "NextMonth", "ThisSeason", "NextSeason"};
  const char* band0[] = {"0.5", "1", "2", "3"};
  const char* band1[] = {"0.125", "0", "0", "0"};
  for (int band = 0; band < 6; ++band) {
    for (int k = 0; k < 4; ++k) {
      // Skips the amount's record: band 1 starts at record 5 with 0.125. The line numbers 68 to 71
      // repeat for every band, so they depend on k alone.
      const std::string& record = records[1 + band * 4 + k];
      const char* value = band == 0 ? band0[k] : band == 1 ? band1[k] : "0";
      const std::string expected = std::string("m_baseParam->dIntervalRatio") + names[k] + " = " + value +
                                   " - .\\StartTextParser.cpp:" + std::to_string(68 + k) + "\n";
      EXPECT_TRUE(EndsWith(record, expected)) << record;
    }
  }
}

// With the threshold at 4 the parse still succeeds but none of the DEBUG records is written.
TEST_F(ParamsStartText, NoRecordsAboveDebugThreshold) {
  LogRecordCapture capture(4);
  ASSERT_EQ(kResultOk, Parse("100"));
  EXPECT_TRUE(capture.records().empty());
}

}  // namespace
