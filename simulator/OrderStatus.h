// The order statuses of c_entrust_status in the trading database, as the
// order back end writes them.
#ifndef SIMULATOR_ORDERSTATUS_H_
#define SIMULATOR_ORDERSTATUS_H_

namespace sim {

constexpr char kStatusNotReported = '1';
constexpr char kStatusWaitingToReport = '2';
constexpr char kStatusReporting = '3';
constexpr char kStatusReported = '4';
constexpr char kStatusRejected = '5';
constexpr char kStatusPartlyFilled = '6';
constexpr char kStatusFilled = '7';
constexpr char kStatusPartlyCancelled = '8';
constexpr char kStatusCancelled = '9';

}  // namespace sim

#endif  // SIMULATOR_ORDERSTATUS_H_
