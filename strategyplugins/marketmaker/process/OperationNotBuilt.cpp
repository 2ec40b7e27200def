/*
 * Maps two special outcomes to result codes: a strategy that is not built becomes a logged
 * failure, and nothing to do becomes success.
 */
#include "process/OperationNotBuilt.h"

#include "common/ResultCodes.h"
#include "log/Logging.h"

int ReportStrategyNotBuilt(const char* file, int line, const char* operation,
                           int runStrategy) {
  LogRecord(file, line, LogLevel::kError).stream()
      << operation << kTextStrategyNotBuilt << runStrategy;
  return kResultFailed;
}

int NothingToDoIsOk(int result) {
  return result == kResultNothingToDo ? kResultOk : result;
}
