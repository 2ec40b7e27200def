/*
 * Checks how the qualified function name is cut out of a compiler's full signature text. Each row
 * of the table becomes one parameterized test, which compares the returned pointer and length with
 * the expected name. A separate test covers a null text.
 */
#include "log/LogFunctionName.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char* pretty;
  const char* expected;
};

class LogFunctionNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(LogFunctionNameTest, QualifiedNameWithoutSignature) {
  // Starts at -1 so that a call that leaves the length unset fails the check below. The result is
  // a start and a length, so both are needed to build the string.
  int length = -1;
  const char* name = FindQualifiedFunctionName(GetParam().pretty, &length);
  ASSERT_GE(length, 0);
  EXPECT_EQ(GetParam().expected,
            std::string(name, static_cast<size_t>(length)));
}

// Both GCC and Clang spellings appear, such as "[with T = int]" and "[T = int]". Spaces inside
// template arguments, as in the std::map return type, must not split the name, and a lambda keeps
// its enclosing function with the parameters.
const NameCase kNameCases[] = {
    {"int CMainProcess::ParseSchemaInParam(const char*)",
     "CMainProcess::ParseSchemaInParam"},
    {"void OnLoad(void*)", "OnLoad"},
    {"int CContinueProcess::UpdateReplyFlag()",
     "CContinueProcess::UpdateReplyFlag"},
    {"CMainProcess::CMainProcess()", "CMainProcess::CMainProcess"},
    {"CMainProcess::~CMainProcess()", "CMainProcess::~CMainProcess"},
    {"virtual int CPriceModify::CalcQuotePrice(EntrustInfo&) const",
     "CPriceModify::CalcQuotePrice"},
    {"static void vexa::detail::Helper::Run(int, char)",
     "vexa::detail::Helper::Run"},
    {"std::map<int, std::basic_string<char> > A::Get(int)", "A::Get"},
    {"const char* CRecordSet::AsString() const", "CRecordSet::AsString"},
    {"void Holder<T>::Put(T) [with T = int]", "Holder<T>::Put"},
    {"void Holder<int>::Put(int) [T = int]", "Holder<int>::Put"},
    {"void {anonymous}::Trace(int)", "{anonymous}::Trace"},
    {"void (anonymous namespace)::Trace(int)", "(anonymous namespace)::Trace"},
    {"bool Price::operator<(const Price&) const", "Price::operator<"},
    {"bool operator==(const A&, const A&)", "operator=="},
    {"int Functor::operator()(int)", "Functor::operator()"},
    {"Price::operator double() const", "Price::operator double"},
    {"void __attribute__((stdcall)) OnUnLoad()", "OnUnLoad"},
    {"int Run(int, int, void*)", "Run"},
    {"const char* OnLoad(void*)", "OnLoad"},
    {"const char* {anonymous}::A::f() const", "{anonymous}::A::f"},
    {"l()::<lambda()>", "l()::<lambda()>"},
    {"CMainProcess::Run(int)::<lambda(int, (anonymous namespace)::X)>",
     "CMainProcess::Run(int)::<lambda(int, (anonymous namespace)::X)>"},
    {"main", "main"},
    {"", ""},
};

// GoogleTest wants unique names made of letters, digits and underscores. The index separates equal
// results: "OnLoad" is expected twice and gives 1_OnLoad and 19_OnLoad.
std::string CaseName(const testing::TestParamInfo<NameCase>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char* p = info.param.expected; *p != '\0'; ++p) {
    bool plain = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
                 (*p >= '0' && *p <= '9');
    name += plain ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(LogNames, LogFunctionNameTest,
                         testing::ValuesIn(kNameCases), CaseName);

TEST(LogFunctionNameTest, NullTextGivesEmptyName) {
  int length = -1;
  FindQualifiedFunctionName(nullptr, &length);
  EXPECT_EQ(0, length);
}

}  // namespace
