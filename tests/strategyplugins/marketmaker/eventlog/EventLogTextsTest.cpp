// The operator messages that carry a value, byte for byte: half-width and
// full-width punctuation differ between them.
#include "eventlog/EventLogTexts.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// One message: `built` comes from the function under test and `expected` is the literal text. Both
// are strings already when the test runs, so the test body merely compares them.
struct TextCase {
  const char* name;
  std::string built;
  std::string expected;
};

// Googletest finds this by the argument's type, so it must stay in the namespace of TextCase. It
// prints the name in place of the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class EventLogTexts : public testing::TestWithParam<TextCase> {};

TEST_P(EventLogTexts, BuiltFromItsPieces) { EXPECT_EQ(GetParam().expected, GetParam().built); }

// The names become part of the test names and so must be unique and free of spaces and
// punctuation. EmptyValue shows that an empty code leaves the text around it unchanged.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, EventLogTexts,
    testing::Values(
        TextCase{"PriceMismatch", PriceMismatchText("10000001"),
                 "期权：10000001委托价格不符，无法下达委托"},
        TextCase{"EntrustFailedReason", EntrustFailedReasonText("资金不足"),
                 "委托失败，失败原因：资金不足"},
        TextCase{"EntrustFailedInfo", EntrustFailedInfoText("超时"), "委托失败，失败信息：超时"},
        TextCase{"EntrustAccepted", EntrustAcceptedText("88", "1024"),
                 "委托成功，委托批号:88,委托序号:1024"},
        TextCase{"EntrustAcceptedWithWarning", EntrustAcceptedWithWarningText("88", "1024"),
                 "委托成功，但触犯预警类风控，委托批号:88,委托序号:1024"},
        TextCase{"RevokeFailedReason", RevokeFailedReasonText("已成交"),
                 "撤单失败，失败原因：已成交"},
        TextCase{"EmptyValue", PriceMismatchText(""), "期权：委托价格不符，无法下达委托"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
