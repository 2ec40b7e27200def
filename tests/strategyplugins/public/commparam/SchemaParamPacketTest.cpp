// The scheme parameter packet loaded through the real openapi library from
// a host that answers with a scripted document.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommParamTestSupport.h"
#include "LogRecordCapture.h"
#include "commparam/CommParamDef.h"
#include "config/ParameterDocument.h"

namespace {

using commparamtest::kCommParamSource;
using logtest::LogRecordCapture;
using logtest::LogRecordFields;
using commparamtest::PvFreeCalls;
using commparamtest::SchemaParameterHost;
using commparamtest::ScriptedDocument;

// An arbitrary value: the tests need only that LoadSchemaParam passes it to the host unchanged,
// which last_handle() shows.
const int kHostHandle = 4242;

// A complete document with result code 0. L_STRATEGY_ID stands before L_FUND_ID here but comes
// last in the expected trace record, so the two orders can't be confused. PriceModify holds markup
// in escaped form, because a raw '<' is not allowed inside an attribute value.
const char kGoodDocument[] =
    "<SchemaParameter>"
    "<ErrorMsg code=\"0\" msg=\"成功\"/>"
    "<GENERAL_PARAM L_SCHEMA_ID=\"12\" VC_SCHEMA_NAME=\"做市一号\" L_STRATEGY_ID=\"3\""
    " L_FUND_ID=\"101\" L_ASSET_ID=\"202\" L_BASECOMBI_ID=\"303\" L_ADD_OPERATOR=\"9001\""
    " VC_RUNTIME_PERIOD=\"09:30-15:00\"/>"
    "<STRATEGY_PARAM BasicParam=\"2|5|30|0|A1|S1|1|0.001|0.001|1|2|3\""
    " PriceModify=\"&lt;Up&gt;0.01&lt;/Up&gt;\"/>"
    "</SchemaParameter>";

ScriptedDocument Document(int result, const std::string& text) {
  ScriptedDocument document;
  document.result = result;
  document.text = text;
  return document;
}

// The body a DEBUG record of `function` gives `text`.
std::string Debug(const std::string& function, const std::string& text) {
  return "CschemaParamPacket::" + function + " " + text;
}

// Follows one successful load from end to end: the host call, the release of the text, the result,
// the general and strategy parameters, then the DEBUG records in the order they were written.
TEST(CommParamSchemaPacket, GoodDocumentFillsThePacket) {
  // Without the library's PvFree behind it, the counting PvFree would still count calls but
  // release nothing, so the count below would prove little.
  ASSERT_TRUE(commparamtest::PvFreeReachesLibrary());
  SchemaParameterHost host(Document(0, kGoodDocument));
  ASSERT_TRUE(host.attached());
  LogRecordCapture log;
  CschemaParamPacket packet;
  // The counter is shared by the whole test program and is not reset, so a test takes its value
  // beforehand and compares the difference.
  const int freed = PvFreeCalls();

  EXPECT_EQ(0, packet.LoadSchemaParam(kHostHandle));

  EXPECT_EQ(1, host.calls());
  EXPECT_EQ(kHostHandle, host.last_handle());
  EXPECT_EQ(1, PvFreeCalls() - freed);
  EXPECT_EQ(0, packet.GetResultCode());
  EXPECT_EQ("成功", packet.GetResultMsg());
  const SchemaCommParam& general = packet.GetSchemaCommParam();
  EXPECT_EQ(12, general.L_SCHEMA_ID);
  EXPECT_EQ("做市一号", general.VC_SCHEMA_NAME);
  EXPECT_EQ(3, general.L_STRATEGY_ID);
  EXPECT_EQ(101, general.L_FUND_ID);
  EXPECT_EQ(202, general.L_ASSET_ID);
  EXPECT_EQ(303, general.L_BASECOMBI_ID);
  EXPECT_EQ(9001, general.L_ADD_OPERATOR);
  EXPECT_EQ("09:30-15:00", general.VC_RUNTIME_PERIOD);
  EXPECT_EQ("2|5|30|0|A1|S1|1|0.001|0.001|1|2|3", packet.GetParam("BasicParam"));
  // Entities of the document are translated.
  EXPECT_EQ("<Up>0.01</Up>", packet.GetParam("PriceModify"));
  // An absent parameter reads as "", and names are matched by exact case: "basicparam" does not
  // find BasicParam.
  EXPECT_EQ("", packet.GetParam("GatherStrategy"));
  EXPECT_EQ("", packet.GetParam("basicparam"));
  // Checked after the two failed lookups on purpose: a lookup that inserted the missing name, as
  // operator[] of a map does, would give 4 here.
  EXPECT_EQ(2u, packet.GetStrategyParams().size());

  const std::vector<LogRecordFields> records = log.parsed();
  // Must stop the test on a mismatch, since the loop below indexes expected by the number of
  // records and a fifth record would read past its end.
  ASSERT_EQ(4u, records.size());
  // The line numbers are part of the expected output, so moving a log statement in the packet's
  // source means changing them here. The general parameters are traced as schema id, name, fund,
  // asset, base combi, operator and strategy; VC_RUNTIME_PERIOD does not appear in that record.
  const struct {
    int line;
    std::string body;
  } expected[] = {
      {247, Debug("LoadSchemaParam", kGoodDocument)},
      {205, Debug("SetSchemaCommParam", "策略通用参数:12|做市一号|101|202|303|9001|3")},
      {296, Debug("parse", "策略参数:BasicParam=2|5|30|0|A1|S1|1|0.001|0.001|1|2|3")},
      {296, Debug("parse", "策略参数:PriceModify=<Up>0.01</Up>")},
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ("DEBUG", records[i].level) << i;
    EXPECT_EQ(expected[i].line, records[i].line) << i;
    EXPECT_EQ(expected[i].body, records[i].body) << i;
    EXPECT_EQ(kCommParamSource, records[i].source) << i;
  }
}

// Takes the text from BuildParameterDocument instead of a literal, so the writing and reading
// sides must agree on names and escaping. The ampersand, the quotes and the nested markup come
// back intact only if one side escapes what the other decodes. L_FUND_ID is not supplied and reads
// as 0.
TEST(CommParamSchemaPacket, ReadsTheDocumentTheHostProgramBuilds) {
  host::ParameterValues values;
  values.error_code = 0;
  values.general = {{"L_SCHEMA_ID", "77"}, {"L_ADD_OPERATOR", "1001"},
                    {"VC_SCHEMA_NAME", "A&B \"方案\""}};
  values.strategy = {{"BasicParam", "1|2"}, {"GatherStrategy", "<G>x</G>"}};
  SchemaParameterHost host(Document(0, host::BuildParameterDocument(values)));
  LogRecordCapture log(2);
  CschemaParamPacket packet;

  ASSERT_EQ(0, packet.LoadSchemaParam(kHostHandle));
  EXPECT_EQ(77, packet.GetSchemaCommParam().L_SCHEMA_ID);
  EXPECT_EQ(1001, packet.GetSchemaCommParam().L_ADD_OPERATOR);
  EXPECT_EQ(0, packet.GetSchemaCommParam().L_FUND_ID);
  EXPECT_EQ("A&B \"方案\"", packet.GetSchemaCommParam().VC_SCHEMA_NAME);
  EXPECT_EQ("1|2", packet.GetParam("BasicParam"));
  EXPECT_EQ("<G>x</G>", packet.GetParam("GatherStrategy"));
  EXPECT_TRUE(log.parsed().empty());
}

// One ERROR record a failed load must write: the source line it reports and its full body.
struct ExpectedError {
  int line;
  std::string body;
};

// One way a load can fail: what the host answers, the value LoadSchemaParam must return, and the
// ERROR records in the order they are written.
struct FailureCase {
  const char* name;
  ScriptedDocument document;
  int result;
  std::vector<ExpectedError> errors;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Asks for a null pointer instead of an empty string, which keeps HostGivesNoText and EmptyText
// two separate cases.
ScriptedDocument NullText(int result) {
  ScriptedDocument document;
  document.result = result;
  document.null_text = true;
  return document;
}

// ErrorMsg is opened but not closed before the root ends. Its code 0 is readable, yet the load
// must not succeed on it.
const std::string kNotXml = "<SchemaParameter><ErrorMsg code=\"0\"></SchemaParameter>";
const std::string kNoErrorMsg = "<SchemaParameter><GENERAL_PARAM L_SCHEMA_ID=\"1\"/></SchemaParameter>";
const std::string kLowerCaseErrorMsg = "<r><errormsg code=\"0\"/><GENERAL_PARAM/><STRATEGY_PARAM/></r>";
// Both parameter elements are present, so the code alone makes this document fail.
const std::string kCodeFive = "<r><ErrorMsg code=\"5\" msg=\"方案不存在\"/><GENERAL_PARAM/><STRATEGY_PARAM/></r>";
// 4294967296 is 2 to the power 32. Cut to 32 bits it would become 0 and pass for success; the
// expected result is the largest int, 2147483647.
const std::string kHugeCode = "<r><ErrorMsg code=\"4294967296\"/><GENERAL_PARAM/><STRATEGY_PARAM/></r>";
const std::string kNoGeneral = "<r><ErrorMsg code=\"0\"/><STRATEGY_PARAM a=\"1\"/></r>";
const std::string kNoStrategy = "<r><ErrorMsg code=\"0\"/><GENERAL_PARAM L_SCHEMA_ID=\"9\"/></r>";
// A valid ErrorMsg followed by 100 '<' characters that never form a tag: the broken tail makes the
// whole document unreadable, so even the ErrorMsg is reported as absent.
const std::string kDeep = std::string("<r><ErrorMsg code=\"0\"/>") + std::string(100, '<') + "x";
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<n>";
  return text;
}
// 100000 open elements of three characters each, about 300000 characters in all.
const std::string kDeepNesting = "<r><ErrorMsg code=\"0\"/>" + Nested(100000);

// The packet appends the document text directly to these messages, with no separator, so the cases
// below form their expected bodies by plain concatenation.
const char kHostFailed[] = "调用接口PvGetSchemaParameter获取方案参数失败！";
const char kParseFailed[] = "解析方案参数失败！";
const char kNoErrorMsgText[] = "策略参数返回结果有错误，没有节点ErrorMsg:";
const char kNoGeneralText[] = "策略参数返回结果有错误，没有节点GENERAL_PARAM";
const char kNoStrategyText[] = "策略参数返回结果有错误，没有节点STRATEGY_PARAM";

class CommParamSchemaPacketFailure : public testing::TestWithParam<FailureCase> {};

// Whatever the reason for the failure, the host is asked once and PvFree is called once. The count
// is of calls, so it is 1 for a null text too.
TEST_P(CommParamSchemaPacketFailure, ReportsAndFreesTheText) {
  const FailureCase& c = GetParam();
  SchemaParameterHost host(c.document);
  ASSERT_TRUE(host.attached());
  LogRecordCapture log(2);  // above DEBUG: only the ERROR records
  CschemaParamPacket packet;
  const int freed = PvFreeCalls();

  EXPECT_EQ(c.result, packet.LoadSchemaParam(kHostHandle));

  EXPECT_EQ(1, host.calls());
  EXPECT_EQ(1, PvFreeCalls() - freed);
  const std::vector<LogRecordFields> records = log.parsed();
  // Stops before the loop, which indexes both lists by the same position.
  ASSERT_EQ(c.errors.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ("ERROR", records[i].level) << i;
    EXPECT_EQ(c.errors[i].line, records[i].line) << i;
    EXPECT_EQ(c.errors[i].body, records[i].body) << i;
    EXPECT_EQ(kCommParamSource, records[i].source) << i;
  }
}

const FailureCase kFailureCases[] = {
    {"HostRefusesWithText", Document(-911, "没有该任务"), -911,
     {{244, std::string(kHostFailed) + "没有该任务"}}},
    {"HostRefusesWithoutText", NullText(3), 3, {{244, kHostFailed}}},
    // A refusal keeps its code even when a valid document comes along.
    {"HostRefusesWithDocument", Document(8, kCodeFive), 8, {{244, kHostFailed + kCodeFive}}},
    {"HostGivesNoText", NullText(0), -1, {{33, kNoErrorMsgText}, {252, kParseFailed}}},
    {"EmptyText", Document(0, ""), -1, {{33, kNoErrorMsgText}, {252, kParseFailed}}},
    {"NotXml", Document(0, kNotXml), -1,
     {{33, kNoErrorMsgText + kNotXml}, {252, kParseFailed + kNotXml}}},
    {"PlainText", Document(0, "error"), -1,
     {{33, std::string(kNoErrorMsgText) + "error"}, {252, std::string(kParseFailed) + "error"}}},
    {"NoErrorMsg", Document(0, kNoErrorMsg), -1,
     {{33, kNoErrorMsgText + kNoErrorMsg}, {252, kParseFailed + kNoErrorMsg}}},
    {"NamesAreCaseSensitive", Document(0, kLowerCaseErrorMsg), -1,
     {{33, kNoErrorMsgText + kLowerCaseErrorMsg}, {252, kParseFailed + kLowerCaseErrorMsg}}},
    {"ErrorCode", Document(0, kCodeFive), 5, {{252, kParseFailed + kCodeFive}}},
    {"ErrorCodeBeyondInt", Document(0, kHugeCode), 2147483647, {{252, kParseFailed + kHugeCode}}},
    {"NoGeneralParam", Document(0, kNoGeneral), -1,
     {{276, kNoGeneralText + kNoGeneral}, {252, kParseFailed + kNoGeneral}}},
    {"NoStrategyParam", Document(0, kNoStrategy), -1,
     {{285, kNoStrategyText + kNoStrategy}, {252, kParseFailed + kNoStrategy}}},
    {"UnclosedTags", Document(0, kDeep), -1,
     {{33, kNoErrorMsgText + kDeep}, {252, kParseFailed + kDeep}}},
    // Too deep for the parser's recursion: refused before parsing; the
    // text is too long for a record and is left out of it.
    {"DeepNesting", Document(0, kDeepNesting), -1, {{33, kNoErrorMsgText}, {252, kParseFailed}}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CommParamSchemaPacketFailure, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

// The general parameters are stored before STRATEGY_PARAM is looked for, so a result of -1 can
// leave a packet that is partly filled: L_SCHEMA_ID is already 9.
TEST(CommParamSchemaPacket, MissingStrategyParamKeepsTheGeneralParameters) {
  LogRecordCapture log(2);
  CschemaParamPacket packet;
  EXPECT_EQ(-1, packet.parse(kNoStrategy));
  EXPECT_EQ(9, packet.GetSchemaCommParam().L_SCHEMA_ID);
  EXPECT_TRUE(packet.GetStrategyParams().empty());
}

// A non-zero code replaces the result code and message but ends the parse before the parameters
// are touched. Had the empty GENERAL_PARAM of kCodeFive been read, L_SCHEMA_ID would be 0 instead
// of 12.
TEST(CommParamSchemaPacket, ErrorCodeLeavesEarlierValuesAsTheyWere) {
  LogRecordCapture log(2);
  CschemaParamPacket packet;
  ASSERT_EQ(0, packet.parse(kGoodDocument));

  EXPECT_EQ(5, packet.parse(kCodeFive));

  EXPECT_EQ(5, packet.GetResultCode());
  EXPECT_EQ("方案不存在", packet.GetResultMsg());
  EXPECT_EQ(12, packet.GetSchemaCommParam().L_SCHEMA_ID);
  EXPECT_EQ("做市一号", packet.GetSchemaCommParam().VC_SCHEMA_NAME);
  EXPECT_EQ("2|5|30|0|A1|S1|1|0.001|0.001|1|2|3", packet.GetParam("BasicParam"));
}

// The counterpart of the previous test: with code 0, empty elements do replace what an earlier
// document left, so no old parameter survives a successful parse.
TEST(CommParamSchemaPacket, StrategyParamWithoutAttributesGivesAnEmptyTable) {
  LogRecordCapture log;
  CschemaParamPacket packet;
  ASSERT_EQ(0, packet.parse(kGoodDocument));
  EXPECT_EQ(0, packet.parse("<r><ErrorMsg code=\"0\" msg=\"\"/><GENERAL_PARAM/><STRATEGY_PARAM/></r>"));
  EXPECT_TRUE(packet.GetStrategyParams().empty());
  EXPECT_EQ("", packet.GetParam("BasicParam"));
  // Missing general attributes read as 0 and "".
  EXPECT_EQ(0, packet.GetSchemaCommParam().L_SCHEMA_ID);
  EXPECT_EQ("", packet.GetSchemaCommParam().VC_SCHEMA_NAME);
  EXPECT_EQ("", packet.GetResultMsg());
}

// Strict XML forbids a repeated attribute, but the packet accepts the document, and the later
// value neither overwrites the first nor adds an entry.
TEST(CommParamSchemaPacket, RepeatedParameterKeepsItsFirstValue) {
  LogRecordCapture log;
  CschemaParamPacket packet;
  ASSERT_EQ(0, packet.parse("<r><ErrorMsg code=\"0\"/><GENERAL_PARAM/>"
                            "<STRATEGY_PARAM RatioModify=\"first\" RatioModify=\"second\"/></r>"));
  EXPECT_EQ("first", packet.GetParam("RatioModify"));
  EXPECT_EQ(1u, packet.GetStrategyParams().size());
}

TEST(CommParamSchemaPacket, ParseErrorMsgReadsCodeAndMessage) {
  LogRecordCapture log(2);
  CschemaParamPacket packet;
  std::string message = "unchanged";
  // The blank before the number is skipped, the sign is kept and the entity in the message is
  // decoded.
  EXPECT_EQ(-30, packet.ParseErrorMsg("<x><ErrorMsg code=\" -30\" msg=\"拒绝&amp;\"/></x>", &message));
  EXPECT_EQ("拒绝&", message);
  // Without a value the code reads as 0 and the message as "".
  EXPECT_EQ(0, packet.ParseErrorMsg("<x><ErrorMsg/></x>", &message));
  EXPECT_EQ("", message);
  message = "kept";
  // When ErrorMsg is not found, the result is -1 and the caller's string is not written.
  EXPECT_EQ(-1, packet.ParseErrorMsg("<x/>", &message));
  EXPECT_EQ("kept", message);
  // ErrorMsg must be a child of the first element.
  EXPECT_EQ(-1, packet.ParseErrorMsg("<x><y><ErrorMsg code=\"0\"/></y></x>", &message));
  // One record for each of the two calls that found no ErrorMsg; an ErrorMsg with a non-zero code
  // or without attributes logs nothing here.
  EXPECT_EQ(2u, log.parsed().size());
}

// The limit applies to log records and not to the data: the packet keeps all 5000 characters,
// while the records end where the long text would begin instead of holding a cut piece of it.
TEST(CommParamSchemaPacket, DocumentLongerThanARecordIsTracedWithoutItsText) {
  const std::string longValue(5000, 'v');
  const std::string document = "<r><ErrorMsg code=\"0\"/><GENERAL_PARAM/><STRATEGY_PARAM BasicParam=\"" +
                               longValue + "\"/></r>";
  SchemaParameterHost host(Document(0, document));
  LogRecordCapture log;
  CschemaParamPacket packet;

  ASSERT_EQ(0, packet.LoadSchemaParam(kHostHandle));
  EXPECT_EQ(longValue, packet.GetParam("BasicParam"));
  const std::vector<LogRecordFields> records = log.parsed();
  // The document, the general parameters and the single strategy parameter; the middle record
  // holds no long text and is not compared.
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ(247, records[0].line);
  EXPECT_EQ("CschemaParamPacket::LoadSchemaParam ", records[0].body);
  EXPECT_EQ(296, records[2].line);
  EXPECT_EQ("CschemaParamPacket::parse 策略参数:BasicParam=", records[2].body);
}

// With no SchemaParameterHost in place the call itself fails. The test fixes only that the result
// is non-zero, that PvFree is still called once, and that the failure is logged at the line used
// for a host refusal.
TEST(CommParamSchemaPacket, NoHostAttachedIsAFailureOfTheHostCall) {
  LogRecordCapture log(2);
  CschemaParamPacket packet;
  const int freed = PvFreeCalls();
  const int result = packet.LoadSchemaParam(kHostHandle);
  EXPECT_NE(0, result);
  EXPECT_EQ(1, PvFreeCalls() - freed);
  ASSERT_EQ(1u, log.parsed().size());
  EXPECT_EQ(244, log.parsed()[0].line);
}

}  // namespace
