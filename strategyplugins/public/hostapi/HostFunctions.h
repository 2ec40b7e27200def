// Function numbers of the host's back-end services and the time-outs the
// plug-in passes with them (milliseconds).
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTFUNCTIONS_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTFUNCTIONS_H_

namespace hostapi {

constexpr int kFunctionComputerIdentity = 3303;
constexpr int kFunctionTheoreticalPrice = 5016;
constexpr int kFunctionShanghaiOrder = 5000;
constexpr int kFunctionShenzhenOrder = 5018;
constexpr int kFunctionFuturesOrder = 5050;
constexpr int kFunctionShanghaiCancel = 5014;
constexpr int kFunctionShenzhenCancel = 5019;
constexpr int kFunctionFuturesCancel = 5044;

constexpr int kTimeoutComputerIdentityMs = 5000;
constexpr int kTimeoutTheoreticalPriceMs = 5000;
constexpr int kTimeoutShanghaiOrderMs = 20000;
constexpr int kTimeoutShenzhenOrderMs = 20000;
constexpr int kTimeoutFuturesOrderMs = 20000;
constexpr int kTimeoutShanghaiCancelMs = 5000;
constexpr int kTimeoutShenzhenCancelMs = 20000;
constexpr int kTimeoutFuturesCancelMs = 20000;

// Column types of a message dataset.
constexpr char kColumnText = 'S';
constexpr char kColumnInteger = 'I';
constexpr char kColumnDouble = 'D';

// Event types of PvWriteEventLog.
constexpr char kEventSuccess = '1';
constexpr char kEventWarning = '2';
constexpr char kEventFailure = '3';

}  // namespace hostapi

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTFUNCTIONS_H_
