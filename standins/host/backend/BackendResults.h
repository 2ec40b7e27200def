// The verdicts of the order and cancel services: the value of ErrCode
// (error_no on Shenzhen) in their replies.  0 is acceptance.  The services
// themselves always answer (InvokeService gives 0), so that the operator
// reads the reason in ErrMsg / error_info.
#ifndef STANDINS_HOST_BACKEND_BACKENDRESULTS_H_
#define STANDINS_HOST_BACKEND_BACKENDRESULTS_H_

namespace host {

constexpr int kBackendOk = 0;
// The request lacks a dataset or field, or holds a value of the wrong kind.
constexpr int kBackendUnreadableRequest = -940;
// The host has no trading database configured.
constexpr int kBackendNotConfigured = -941;
// The trading database cannot be opened, read or written; nothing changed.
constexpr int kBackendDatabaseFailed = -942;
// A cancel named orders that are unknown, final or not the caller's; the
// live ones named were cancelled all the same.
constexpr int kBackendCancelIncomplete = -943;

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_BACKENDRESULTS_H_
