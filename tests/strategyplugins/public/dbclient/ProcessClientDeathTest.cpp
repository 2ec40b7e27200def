// The process-wide client when the query library cannot be found.  The
// check runs in a fresh process (a re-run of this program), where the
// stand-in has not been loaded and is not on the library search path.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "ScratchDirectory.h"
#include "common/ResultCodes.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/QrySQL.h"
#include "pvlog/LogService.h"

namespace {

const char kChecksPassed[] = "process client checks passed";

bool Logged(const LegacyLogCapture& capture, int level, const std::string& text) {
  for (const RecordedLogMessage& message : capture.messages()) {
    if (message.level == level && message.text == text) return true;
  }
  return false;
}

// Runs in the child; exits 0 after printing kChecksPassed, or 1 with the
// first failed check.
void CheckUnboundProcessClient() {
  ScratchDirectory scratch;
  LegacyLogCapture capture(scratch.Path("pvlog.xml"), 0);
  CQrySQL* client = GetQrySQL();
  const char* failed = nullptr;
  if (client == nullptr) {
    failed = "no client";
  } else if (client != GetQrySQL()) {
    failed = "a second client";
  } else if (client->bound()) {
    failed = "bound although the library is not on the search path";
  } else if (!Logged(capture, kPVLogLevelError, kMsgLoadLibraryFailed)) {
    failed = "no load error";
  } else if (!Logged(capture, kPVLogLevelError, kMsgInitImpProcsFailed)) {
    failed = "no InitImpProcs error";
  } else if (client->Connect() != kResultFailed || client->context() != kNoContext) {
    failed = "connected without a library";
  }
  if (failed != nullptr) {
    std::fprintf(stderr, "%s\n", failed);
    std::exit(1);
  }
  std::fprintf(stderr, "%s\n", kChecksPassed);
  std::exit(0);
}

TEST(DbClientProcessDeathTest, UnboundLibraryIsReportedAndTheClientStillGiven) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckUnboundProcessClient(), ::testing::ExitedWithCode(0), kChecksPassed);
}

}  // namespace
