/*
 * Checks how instrument lists are read, from a text, from a file and from the built-in default. A
 * list line describes an underlying or an option, and an option refers by code to an underlying
 * listed above it, so the order of lines matters. Failures are recognised by a part of the error
 * message, which leaves the rest of the wording free to change.
 */
#include "feed/Instrument.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using mdserver::Instrument;
using mdserver::InstrumentKind;

// The text mixes what the parser must tolerate: comment lines, a blank line, spaces around fields,
// a Windows line end and a comment after the last field. Five lines therefore give three
// instruments.
TEST(MdServerInstrumentTest, ParsesUnderlyingsAndOptions) {
  std::vector<Instrument> list;
  std::string error;
  ASSERT_TRUE(mdserver::ParseInstrumentList(
      "# a comment\n"
      "U, 510300 ,1,300ETF,4.000,0.2\r\n"
      "\n"
      "C,10000101,1,300ETF购,510300,4.0,30  # trailing comment\n"
      "P,10000102,1,300ETF沽,510300,4.1,60\n",
      &list, &error))
      << error;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].report_code, "510300");
  EXPECT_EQ(list[0].kind, InstrumentKind::kUnderlying);
  EXPECT_DOUBLE_EQ(list[0].start_price, 4.0);
  EXPECT_EQ(list[1].kind, InstrumentKind::kCall);
  EXPECT_EQ(list[1].name, "300ETF购");
  EXPECT_EQ(list[2].kind, InstrumentKind::kPut);
  EXPECT_EQ(list[2].days_to_expiry, 60);
  EXPECT_DOUBLE_EQ(list[2].strike, 4.1);
}

TEST(MdServerInstrumentTest, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty"},
      {"X,1,1,n,1,1\n", "line 1: unknown kind"},
      {"U,1,1,n,1\n", "line 1: an underlying has 6 fields"},
      {"U,1,1,n,abc,0.2\n", "line 1: bad start price"},
      {"U,1,1,n,-1,0.2\n", "line 1: bad start price"},
      {"U,1,1,n,1,0\n", "line 1: bad volatility"},
      {"U,1,12,n,1,0.2\n", "line 1: the market is one character"},
      {"U,1,1,n,1,0.2\nU,1,1,n,1,0.2\n", "line 2: report code 1 listed twice"},
      {"C,2,1,n,9,1,30\n", "line 1: underlying 9 is not listed before"},
      {"U,9,1,n,1,0.2\nC,2,1,n,9,1,0\n", "line 2: bad days to expiry"},
      {"U,9,1,n,1,0.2\nC,2,1,n,9,1,2.5\n", "line 2: bad days to expiry"},
      {"U,9,1,n,1,0.2\nC,,1,n,9,1,2\n", "line 2: bad report code"},
      {"U,9,1,0123456789012345678901234567890123,1,0.2\n", "line 1: name longer"},
  };
  for (const Case& c : cases) {
    std::vector<Instrument> list;
    std::string error;
    EXPECT_FALSE(mdserver::ParseInstrumentList(c.text, &list, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
  }
}

TEST(MdServerInstrumentTest, LoadsAFileAndNamesAMissingOne) {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  // The process id in the name keeps parallel runs from sharing the file.
  const std::string path = std::string(root ? root : "/tmp") + "/MdServerInstrumentTest." +
                           std::to_string(::getpid()) + ".csv";
  {
    // The stream lives in a block of its own, so the line is flushed and the file closed before it
    // is loaded.
    std::ofstream file(path);
    file << "U,510050,1,50ETF,2.5,0.2\n";
  }
  std::vector<Instrument> list;
  std::string error;
  EXPECT_TRUE(mdserver::LoadInstrumentFile(path, &list, &error)) << error;
  EXPECT_EQ(list.size(), 1u);
  // Cleans up and also sets the stage for the second half, where the same path no longer exists
  // and the error must name it.
  std::remove(path.c_str());
  EXPECT_FALSE(mdserver::LoadInstrumentFile(path, &list, &error));
  EXPECT_NE(error.find(path), std::string::npos);
}

// One underlying comes first, as the list order demands, followed by 20 more entries. The first of
// these must refer to 510050.
TEST(MdServerInstrumentTest, DefaultListHasAnUnderlyingAndItsOptions) {
  const std::vector<Instrument> list = mdserver::DefaultInstruments();
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(list[0].kind, InstrumentKind::kUnderlying);
  EXPECT_EQ(list[1].report_code, "10000001");
  EXPECT_EQ(list[1].underlying_code, "510050");
}

}  // namespace
