// The host program's configuration files.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include "config/HostConfig.h"
#include "config/ParameterDocument.h"
#include "hostapi/SchemaParameterLayout.h"
#include "HostTestFiles.h"

namespace {

// Checks how the host's configuration text becomes a HostConfig, and what is said when it is
// refused. Most tests give ParseHostConfig a text together with this made-up path, which need not
// exist: it is used to resolve relative paths and to begin error messages. The HostConfigFile
// tests and the examples go through LoadHostConfig and real files instead. ErrorOf reduces a parse
// to its message, and Attribute reads single values back out of the generated parameter document.
const char kFile[] = "/desk/host.ini";

// A minimal valid scheme, to append to what a case tests.
const char kScheme[] =
    "[scheme]\n"
    "task = T1\n"
    "handle = 1\n"
    "scheme_id = 12\n";

// Parses `text`; the error text when it is refused, "" when accepted.
std::string ErrorOf(const std::string& text) {
  host::HostConfig config;
  host::ConfigError error;
  if (host::ParseHostConfig(text, kFile, &config, &error)) return "";
  return error.ToString();
}

// Attribute `name` of element `element` of the document's first element.
std::string Attribute(const std::string& document, const char* element, const char* name) {
  // rapidxml parses in place: it writes into the text and needs a closing zero. Hence a private,
  // terminated copy, which leaves the caller's document unchanged.
  std::vector<char> buffer(document.begin(), document.end());
  buffer.push_back('\0');
  rapidxml::xml_document<> xml;
  xml.parse<0>(buffer.data());
  // Assumes that the document has a root element; the element looked for is a direct child of it.
  rapidxml::xml_node<>* node = xml.first_node()->first_node(element);
  // The two markers in brackets show up in a failed comparison and tell a missing element from a
  // missing attribute.
  if (node == nullptr) return "(no element)";
  rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
  // The value points into the buffer, so it is copied into the returned string before the buffer
  // goes away.
  return attribute != nullptr ? attribute->value() : "(no attribute)";
}

// One text with all five sections. Its line numbers matter, since the scheme and the fault record
// where they begin: a line added near the top shifts the expected 13 and 27.
TEST(HostConfig, ReadsEverySectionAndConvertsPluginTextsToGbk) {
  // The u8 literals stay UTF-8 whatever the compiler's settings, while the plain literals expected
  // below use the execution character set. That set must be GBK for the Chinese texts to compare
  // equal.
  const std::string text =
      u8"# comment\n"
      u8"[host]\n"
      u8"plugin = lib/libplugin.so\n"
      u8"workdir = run\n"
      u8"event_log = events.txt\n"
      u8"period_ms = 250\n"
      u8"cycles = 7\n"
      u8"threads = single\n"
      u8"; another comment\n"
      u8"[identity]\n"
      u8"ip = 10.0.0.9\n"
      u8"harddisk =\n"
      u8"[scheme]\n"
      u8"task = 做市一\n"
      u8"handle = 1001\n"
      u8"scheme_id = -12\n"
      u8"start_params = 100,0|1|2|3|4;x # not a comment\n"
      u8"parameter_result = 5\n"
      u8"error_msg = 正常\n"
      u8"general.VC_SCHEMA_NAME = 方案<一>\n"
      u8"strategy.BasicParam = 2|30|60\n"
      u8"strategy.PriceModify = <BuyModify>0.01</BuyModify>&\"'\n"
      u8"[message]\n"
      u8"task = 做市一\n"
      u8"cycle = 3\n"
      u8"text = 你好\n"
      u8"[fault]\n"
      u8"function = 5000\n"
      u8"call = 2\n"
      u8"result = -61\n";
  host::HostConfig config;
  host::ConfigError error;
  ASSERT_TRUE(host::ParseHostConfig(text, kFile, &config, &error)) << error.ToString();
  // Relative paths are resolved against the folder of the configuration file, here /desk.
  EXPECT_EQ("/desk/lib/libplugin.so", config.plugin_path);
  EXPECT_EQ("/desk/run", config.workdir);
  // Unlike the two paths above, the event log's name is kept as written.
  EXPECT_EQ("events.txt", config.event_log);
  EXPECT_EQ(250, config.period_ms);
  EXPECT_EQ(7, config.cycles);
  EXPECT_EQ(host::ThreadMode::kSingle, config.threads);
  EXPECT_TRUE(config.identity.has_ip);
  EXPECT_EQ("10.0.0.9", config.identity.ip);
  // The text has no mac entry, while harddisk is there with an empty value. The has_ flags keep
  // "not given" apart from "given as empty".
  EXPECT_FALSE(config.identity.has_mac);
  EXPECT_TRUE(config.identity.has_harddisk);
  EXPECT_EQ("", config.identity.harddisk);

  ASSERT_EQ(1u, config.schemes.size());
  const host::SchemeConfig& scheme = config.schemes[0];
  EXPECT_EQ(13, scheme.line);
  EXPECT_EQ("做市一", scheme.task_name);  // GBK bytes
  EXPECT_EQ(1001, scheme.handle);
  EXPECT_EQ(-12, scheme.scheme_id);
  // A # or ; begins a comment only at the start of a line; inside a value both are kept.
  EXPECT_EQ("100,0|1|2|3|4;x # not a comment", scheme.start_params);
  EXPECT_EQ(5, scheme.parameter_result);

  const std::string& document = scheme.parameter_document;
  // No error_code is given in the text, so this 0 is the default.
  EXPECT_EQ("0", Attribute(document, hostapi::kErrorMsgElement, hostapi::kErrorCodeAttribute));
  EXPECT_EQ("正常", Attribute(document, hostapi::kErrorMsgElement,
                              hostapi::kErrorMessageAttribute));
  // L_SCHEMA_ID defaults to the scheme id.
  EXPECT_EQ("-12", Attribute(document, hostapi::kGeneralParamElement,
                             hostapi::kGeneralSchemaId));
  EXPECT_EQ("方案<一>", Attribute(document, hostapi::kGeneralParamElement,
                                  hostapi::kGeneralSchemaName));
  EXPECT_EQ("2|30|60", Attribute(document, hostapi::kStrategyParamElement,
                                 hostapi::kStrategyBasicParam));
  // The parser has turned the entities back into characters, so equality shows that <, >, & and
  // both quotes were escaped when the document was written.
  EXPECT_EQ("<BuyModify>0.01</BuyModify>&\"'",
            Attribute(document, hostapi::kStrategyParamElement,
                      hostapi::kStrategyPriceModify));

  ASSERT_EQ(1u, config.messages.size());
  EXPECT_EQ("做市一", config.messages[0].task_name);
  EXPECT_EQ(3, config.messages[0].cycle);
  EXPECT_EQ("你好", config.messages[0].text);

  ASSERT_EQ(1u, config.faults.size());
  EXPECT_EQ(27, config.faults[0].line);
  EXPECT_EQ(5000, config.faults[0].function);
  EXPECT_EQ(2, config.faults[0].call);
  EXPECT_EQ(-61, config.faults[0].result);
}

TEST(HostConfig, DefaultsWhenOnlyASchemeIsGiven) {
  host::HostConfig config;
  host::ConfigError error;
  ASSERT_TRUE(host::ParseHostConfig(kScheme, kFile, &config, &error)) << error.ToString();
  EXPECT_EQ("", config.plugin_path);
  // Without a workdir entry, the folder of the configuration file is used.
  EXPECT_EQ("/desk", config.workdir);
  EXPECT_EQ(1000, config.period_ms);
  // 0 means no limit: the host runs until it is stopped.
  EXPECT_EQ(0, config.cycles);
  EXPECT_EQ(host::ThreadMode::kPerScheme, config.threads);
  EXPECT_EQ("", config.schemes[0].start_params);
  EXPECT_EQ("12", Attribute(config.schemes[0].parameter_document,
                            hostapi::kGeneralParamElement, hostapi::kGeneralSchemaId));
}

// One refused text. what becomes part of the test's name, so it has to be unique and made of
// letters and digits.
struct BadConfig {
  const char* what;
  std::string text;
  std::string error;  // the whole "file:line: message"
};

class HostConfigErrorTest : public ::testing::TestWithParam<BadConfig> {};

// Compares the whole message, so a changed wording, a wrong line or an accepted text (which gives
// an empty string) all fail.
TEST_P(HostConfigErrorTest, NamesFileLineAndProblem) {
  EXPECT_EQ(GetParam().error, ErrorOf(GetParam().text));
}

// The start of a message that has a line number. With "5: " after it, it reads "/desk/host.ini:5:
// ".
const std::string kAt = std::string(kFile) + ":";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostConfigErrorTest,
    ::testing::Values(
        BadConfig{"EntryBeforeSection", "plugin = x\n" + std::string(kScheme),
                  kAt + "1: entry 'plugin' before the first [section]"},
        BadConfig{"UnclosedSection", "# c\n[host\n",
                  kAt + "2: section header lacks its closing ']'"},
        BadConfig{"LineWithoutEquals", "[host]\nplugin\n",
                  kAt + "2: expected 'key = value', a [section] or a comment"},
        BadConfig{"UnknownSection", std::string(kScheme) + "[hots]\n",
                  kAt + "5: unknown section [hots] (expected host, identity, scheme, message or fault)"},
        BadConfig{"UnknownKey", "[host]\nplugins = x\n",
                  kAt + "2: unknown key 'plugins' in [host]"},
        BadConfig{"RepeatedKey", "[host]\ncycles = 1\ncycles = 2\n",
                  kAt + "3: key 'cycles' given twice in [host]"},
        BadConfig{"RepeatedHostSection", "[host]\n[host]\n", kAt + "2: [host] given twice"},
        BadConfig{"PeriodNotANumber", "[host]\nperiod_ms = 1s\n",
                  kAt + "2: 'period_ms' must be an integer, not '1s'"},
        BadConfig{"NegativeCycles", "[host]\ncycles = -1\n",
                  kAt + "2: 'cycles' must not be negative (0 runs until stopped)"},
        BadConfig{"UnknownThreadMode", "[host]\nthreads = many\n",
                  kAt + "2: 'threads' must be 'per-scheme' or 'single', not 'many'"},
        BadConfig{"SchemeWithoutTask", "\n[scheme]\nhandle = 1\nscheme_id = 1\n",
                  kAt + "2: [scheme] lacks 'task'"},
        BadConfig{"SchemeWithoutHandle", "[scheme]\ntask = T\nscheme_id = 1\n",
                  kAt + "1: [scheme] lacks 'handle'"},
        BadConfig{"HandleZero", "[scheme]\ntask = T\nhandle = 0\nscheme_id = 1\n",
                  kAt + "3: 'handle' must not be 0 (the host's own entries use it)"},
        BadConfig{"HandleTwice",
                  std::string(kScheme) + "[scheme]\ntask = T2\nhandle = 1\nscheme_id = 1\n",
                  kAt + "7: handle 1 is already used by the scheme at line 1"},
        BadConfig{"TaskTwice",
                  std::string(kScheme) + "[scheme]\ntask = T1\nhandle = 2\nscheme_id = 1\n",
                  kAt + "6: task 'T1' is already the task of the scheme at line 1"},
        BadConfig{"UnknownGeneralAttribute", std::string(kScheme) + "general.L_FOO = 1\n",
                  kAt + "5: 'L_FOO' is not an attribute of GENERAL_PARAM"},
        BadConfig{"BadStrategyName", std::string(kScheme) + "strategy.1x = 1\n",
                  kAt + "5: '1x' cannot be an attribute name"},
        BadConfig{"FileAndValues",
                  std::string(kScheme) + "strategy.A = 1\nparameter_file = p.xml\n",
                  kAt + "6: 'parameter_file' and parameter values (error_code, error_msg, "
                        "general.*, strategy.*) exclude each other"},
        BadConfig{"MissingParameterFile", std::string(kScheme) + "parameter_file = none.xml\n",
                  kAt + "5: cannot read the file '/desk/none.xml' named by 'parameter_file'"},
        BadConfig{"StartTextTwice",
                  std::string(kScheme) + "start_params = 1\nstart_params_file = s.txt\n",
                  kAt + "6: give either 'start_params' or 'start_params_file', not both"},
        BadConfig{"NotUtf8", std::string(kScheme) + "start_params = \xff\xfe\n",
                  kAt + "5: the value of 'start_params' is not UTF-8 text that code page "
                        "936 (GBK) can hold"},
        BadConfig{"MessageForUnknownTask",
                  std::string(kScheme) + "[message]\ntask = T9\ncycle = 1\n",
                  kAt + "6: no [scheme] before this line has the task 'T9'"},
        BadConfig{"MessageCycleZero",
                  std::string(kScheme) + "[message]\ntask = T1\ncycle = 0\n",
                  kAt + "7: 'cycle' must be 1 or more (1 = before the first Run)"},
        BadConfig{"FaultWithoutResult", std::string(kScheme) + "[fault]\nfunction = 5000\n",
                  kAt + "5: [fault] lacks 'result'"},
        BadConfig{"FaultWithZeroResult",
                  std::string(kScheme) + "[fault]\nfunction = 5000\nresult = 0\n",
                  kAt + "7: 'result' must not be 0: a fault is a failure"},
        BadConfig{"FaultWithNegativeCall",
                  std::string(kScheme) + "[fault]\nfunction = 5000\ncall = -2\nresult = 1\n",
                  kAt + "7: 'call' must be 0 (every call) or the number of the call"},
        BadConfig{"NoScheme", "[host]\ncycles = 1\n",
                  std::string(kFile) + ": no [scheme] section: there is nothing to start"}),
    [](const ::testing::TestParamInfo<BadConfig>& info) { return std::string(info.param.what); });

// One configuration serves both targets: on Linux a path written with "\"
// is read with "/", relative to the configuration file's folder.
struct PathCase {
  const char* what;
  std::string file;                   // the configuration file as given
  std::string entry;                  // the [host] line
  // A pointer to the member to check, so that one test body serves plugin_path, workdir, database
  // and event_log alike.
  std::string host::HostConfig::*field;
  std::string expected;
};

class HostConfigPathTest : public ::testing::TestWithParam<PathCase> {};

// Parses a [host] section with the single entry under test. No file is opened, so the paths need
// not exist.
TEST_P(HostConfigPathTest, ReadsBothSeparators) {
  const PathCase& c = GetParam();
  host::HostConfig config;
  host::ConfigError error;
  // The scheme is appended because a configuration without one is refused.
  ASSERT_TRUE(host::ParseHostConfig("[host]\n" + c.entry + "\n" + kScheme, c.file, &config,
                                    &error))
      << error.ToString();
  EXPECT_EQ(c.expected, config.*c.field);
}

// The cases also fix what is not done to a path: ".." stays in place, giving /desk/../data, and
// the event log is not joined to the folder. A configuration file named without a folder counts as
// lying in "./".
INSTANTIATE_TEST_SUITE_P(
    Cases, HostConfigPathTest,
    ::testing::Values(
        PathCase{"PluginWithBackslashes", kFile, "plugin = lib\\win\\vexa.so",
                 &host::HostConfig::plugin_path, "/desk/lib/win/vexa.so"},
        PathCase{"WorkdirWithBackslashes", kFile, "workdir = runs\\day1",
                 &host::HostConfig::workdir, "/desk/runs/day1"},
        PathCase{"DatabaseInTheParentFolder", kFile, "database = ..\\data\\trading.db",
                 &host::HostConfig::database, "/desk/../data/trading.db"},
        PathCase{"MixedSeparators", kFile, "database = data\\day1/trading.db",
                 &host::HostConfig::database, "/desk/data/day1/trading.db"},
        PathCase{"AbsoluteWithBackslashes", kFile, "plugin = \\opt\\vexa\\vexa.so",
                 &host::HostConfig::plugin_path, "/opt/vexa/vexa.so"},
        PathCase{"AbsoluteWithSlashes", kFile, "database = /srv/db/trading.db",
                 &host::HostConfig::database, "/srv/db/trading.db"},
        PathCase{"EventLogKeptRelative", kFile, "event_log = log\\events.log",
                 &host::HostConfig::event_log, "log/events.log"},
        PathCase{"FileGivenWithBackslashes", "desk\\host.ini", "workdir = run\\a",
                 &host::HostConfig::workdir, "desk/run/a"},
        PathCase{"FileInTheCurrentFolder", "host.ini", "plugin = lib\\vexa.so",
                 &host::HostConfig::plugin_path, "./lib/vexa.so"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.what); });

// Loads from disk, because parameter_file and start_params_file name files that are really read.
// Both are written with backslashes, one of them with a leading ".\".
TEST(HostConfigFile, ReadsFilesNamedWithBackslashes) {
  std::string dir = host_test::MakeScratchDir();
  std::filesystem::create_directories(dir + "/scheme");
  host_test::WriteFile(dir + "/scheme/param.xml", "<r><ErrorMsg code=\"0\" msg=\"\"/></r>");
  host_test::WriteFile(dir + "/scheme/start.txt", "100,0|1|2|3|4\n");
  host_test::WriteFile(dir + "/host.ini", std::string(kScheme) +
                                              "parameter_file = scheme\\param.xml\n"
                                              "start_params_file = .\\scheme\\start.txt\n");
  host::HostConfig config;
  host::ConfigError error;
  // The parameter file alone provides the document here: values such as error_code beside it would
  // be refused, as the FileAndValues case shows.
  ASSERT_TRUE(host::LoadHostConfig(dir + "/host.ini", &config, &error)) << error.ToString();
  EXPECT_EQ("<r><ErrorMsg code=\"0\" msg=\"\"/></r>", config.schemes[0].parameter_document);
  // The file ends with a line break, which must not become part of the start text.
  EXPECT_EQ("100,0|1|2|3|4", config.schemes[0].start_params);
}

// The same two files without a subfolder, this time with a Chinese message. It is written as UTF-8
// and expected in the execution character set, so file contents are converted just like values in
// the configuration itself.
TEST(HostConfigFile, ReadsFilesNamedRelativeToTheConfiguration) {
  std::string dir = host_test::MakeScratchDir();
  host_test::WriteFile(dir + "/param.xml", u8"<r><ErrorMsg code=\"0\" msg=\"好\"/></r>");
  host_test::WriteFile(dir + "/start.txt", "100,0|1|2|3|4\n");
  host_test::WriteFile(dir + "/host.ini", std::string(kScheme) +
                                              "parameter_file = param.xml\n"
                                              "start_params_file = start.txt\n");
  host::HostConfig config;
  host::ConfigError error;
  ASSERT_TRUE(host::LoadHostConfig(dir + "/host.ini", &config, &error)) << error.ToString();
  EXPECT_EQ("<r><ErrorMsg code=\"0\" msg=\"好\"/></r>", config.schemes[0].parameter_document);
  EXPECT_EQ("100,0|1|2|3|4", config.schemes[0].start_params);
}

// With no text to point into, the message names the path alone, without a line number.
TEST(HostConfigFile, MissingFileIsNamed) {
  host::HostConfig config;
  host::ConfigError error;
  EXPECT_FALSE(host::LoadHostConfig("/no/such/host.ini", &config, &error));
  EXPECT_EQ("/no/such/host.ini: cannot read the configuration file", error.ToString());
}

// Each shipped example is a valid configuration of its exchange.
class HostConfigExampleTest
    : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Takes the market number out of the first scheme's BasicParam, a list of fields separated by "|",
// and compares it with the number expected for that example file.
TEST_P(HostConfigExampleTest, LoadsWithItsMarket) {
  host::HostConfig config;
  host::ConfigError error;
  std::string path = std::string(HOST_EXAMPLES_DIR) + "/" + GetParam().first;
  ASSERT_TRUE(host::LoadHostConfig(path, &config, &error)) << error.ToString();
  ASSERT_FALSE(config.schemes.empty());
  std::string basic = Attribute(config.schemes[0].parameter_document,
                                hostapi::kStrategyParamElement, hostapi::kStrategyBasicParam);
  // Field 6 of BasicParam is the market number.
  std::size_t field = 0;
  // Fields are counted from 0, so six separators are skipped. In "a|b|c|d|e|f|1|x" start moves
  // over 2, 4, 6, 8 and 10 to 12, where the 1 stands.
  std::size_t start = 0;
  while (field < 6 && start != std::string::npos) {
    start = basic.find('|', start);
    // npos is the largest value of its type, so adding 1 would wrap to 0 and the search would
    // begin again at the front. Left as it is, it ends the loop and fails the check below.
    if (start != std::string::npos) ++start;
    ++field;
  }
  ASSERT_NE(std::string::npos, start) << basic;
  // If the market is the last field, find gives npos and the length becomes very large; substr
  // then cuts it off at the end of the text.
  EXPECT_EQ(GetParam().second, basic.substr(start, basic.find('|', start) - start));
}

// The numbers are the same market codes that the shipped simulator schemes use: 1 for Shanghai, 2
// for Shenzhen and 7 for CFFEX.
INSTANTIATE_TEST_SUITE_P(Exchanges, HostConfigExampleTest,
                         ::testing::Values(std::make_pair("shanghai.ini", "1"),
                                           std::make_pair("shenzhen.ini", "2"),
                                           std::make_pair("cffex.ini", "7")));

}  // namespace
