// Cutting an order result line into its fields.
#include "process/EntrustResultLine.h"

#include <climits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct LineCase {
  const char* line;
  const char* batch;
  const char* serial;
  int warning;
  int failed;
  const char* reason;
  int key;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class EntrustResultLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(EntrustResultLineTest, FieldsByNumber) {
  const LineCase& c = GetParam();
  const EntrustResultLine line = ParseEntrustResultLine(c.line);
  EXPECT_EQ(c.batch, line.batch);
  EXPECT_EQ(c.serial, line.serial);
  EXPECT_EQ(c.warning, line.warning);
  EXPECT_EQ(c.failed, line.failed);
  EXPECT_EQ(c.reason, line.reason);
  EXPECT_EQ(c.key, line.quoteRequestKey);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EntrustResultLineTest,
    ::testing::Values(
        LineCase{"0|10000001|B1|S1|V|0|0||3", "B1", "S1", 0, 0, "", 3},
        LineCase{"0|10000001|B1|S2|X|1|0||0", "B1", "S2", 1, 0, "", 0},
        LineCase{"0|10000001|||V|0|1|价格超出涨跌停|12", "", "", 0, 1, "价格超出涨跌停", 12},
        // Fewer than nine fields: the missing ones are empty, numbers 0.
        LineCase{"a|b|B7", "B7", "", 0, 0, "", 0},
        LineCase{"", "", "", 0, 0, "", 0},
        // Numbers read their leading digits like atoi; huge ones are clamped.
        LineCase{"|||| | 2x|-1y|r|99999999999", "", "", 2, -1, "r", INT_MAX},
        // Fields beyond the ninth are ignored.
        LineCase{"0|1|B|S|4|0|0|r|5|extra|more", "B", "S", 0, 0, "r", 5}));

}  // namespace
