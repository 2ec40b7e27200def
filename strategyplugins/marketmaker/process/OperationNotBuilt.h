// What an order, cancel or request operation that this build does not
// contain does instead: it names itself in an ERROR record, so that the
// desk sees in the log that nothing was sent.  An order or cancel operation
// then reports that there was nothing to do; a request operation reports
// that its request was not built.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_OPERATIONNOTBUILT_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_OPERATIONNOTBUILT_H_

// The record's text follows the operation's name.
inline constexpr char kTextOrderOperationNotBuilt[] =
    "：本版本不含此委托操作，未下达任何委托";
inline constexpr char kTextRevokeOperationNotBuilt[] =
    "：本版本不含此撤单操作，未发送任何撤单";
inline constexpr char kTextStrategyNotBuilt[] =
    "：本版本不含此报价策略，未生成委托请求，运行策略为：";

// Writes the ERROR record "<operation>" + kTextOrderOperationNotBuilt at
// the caller's `file` and `line`.  Returns kResultNothingToDo.
int ReportOrderOperationNotBuilt(const char* file, int line, const char* operation);

// The same with kTextRevokeOperationNotBuilt.  Returns kResultNothingToDo.
int ReportRevokeOperationNotBuilt(const char* file, int line, const char* operation);

// Writes the ERROR record "<operation>" + kTextStrategyNotBuilt +
// `runStrategy`.  Returns kResultFailed: the request was not built.
int ReportStrategyNotBuilt(const char* file, int line, const char* operation,
                           int runStrategy);

// kResultOk for kResultNothingToDo, `result` otherwise: how the order and
// cancel operations pass up "nothing to order or cancel".
int NothingToDoIsOk(int result);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_OPERATIONNOTBUILT_H_
