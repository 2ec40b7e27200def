// What a request operation whose strategy this build does not contain does
// instead: it names itself in an ERROR record, so that the desk sees in the
// log that no request was built, and fails.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_OPERATIONNOTBUILT_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_OPERATIONNOTBUILT_H_

// The record's text follows the operation's name.
inline constexpr char kTextStrategyNotBuilt[] =
    "：本版本不含此报价策略，未生成委托请求，运行策略为：";

// Writes the ERROR record "<operation>" + kTextStrategyNotBuilt +
// `runStrategy` at the caller's `file` and `line`.  Returns kResultFailed:
// the request was not built.
int ReportStrategyNotBuilt(const char* file, int line, const char* operation,
                           int runStrategy);

// kResultOk for kResultNothingToDo, `result` otherwise: how the order and
// cancel operations pass up "nothing to order or cancel".
int NothingToDoIsOk(int result);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_OPERATIONNOTBUILT_H_
