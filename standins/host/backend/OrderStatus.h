// The order statuses (c_entrust_status of tentrusts and tentrustscombi)
// that the back end writes, in one place.
//
// An order is LIVE while it may still trade or be cancelled.  The cancel
// statements of the plug-in select exactly the live statuses, so every
// order the back end accepts is stored with one of them and stays live
// until the back end moves it to a final status:
//
//   '4' reported        accepted and in the market, nothing traded yet
//   '6' partly filled   some of the amount traded, the rest in the market
//   '7' filled          final: the whole amount traded
//   '8' partly cancelled final: cancelled after part of it traded
//   '9' cancelled       final: cancelled before anything traded
//
// The back end never stores rejected orders (a row that fails its check
// gets a failed result line and no table row).  '1' not reported, '2'
// waiting to report and '3' reporting are live statuses of other back ends
// that the cancel service treats as live too; '5' rejected is final.
#ifndef STANDINS_HOST_BACKEND_ORDERSTATUS_H_
#define STANDINS_HOST_BACKEND_ORDERSTATUS_H_

#include <string>

namespace host {

constexpr char kStatusNotReported = '1';
constexpr char kStatusWaitingToReport = '2';
constexpr char kStatusReporting = '3';
constexpr char kStatusReported = '4';
constexpr char kStatusRejected = '5';
constexpr char kStatusPartlyFilled = '6';
constexpr char kStatusFilled = '7';
constexpr char kStatusPartlyCancelled = '8';
constexpr char kStatusCancelled = '9';

// The status of an order the back end has just accepted.
constexpr char kStatusOnAcceptance = kStatusReported;

// The live statuses, as the cancel statements list them.
constexpr const char kLiveStatuses[] = "12346";

// True when an order with `status` may still trade or be cancelled.
bool IsLiveStatus(const std::string& status);

// The final status of a live order cancelled after `business_amount` of
// its amount traded: cancelled, or partly cancelled.
char CancelledStatus(long long business_amount);

// The status of a live order of `entrust_amount` after `business_amount`
// traded in total: reported, partly filled, or filled.
char FilledStatus(long long entrust_amount, long long business_amount);

// A short Chinese name of `status` for the operator (GBK), e.g. "已成".
const char* StatusName(const std::string& status);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ORDERSTATUS_H_
