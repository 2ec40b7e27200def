// Results of the host's service interface (0 is success).  A back-end
// service's own failure code is passed to the plug-in unchanged.
#ifndef STANDINS_HOST_SERVICE_HOSTRESULTS_H_
#define STANDINS_HOST_SERVICE_HOSTRESULTS_H_

namespace host {

constexpr int kHostOk = 0;
// No back-end service is registered under the function number.
constexpr int kHostUnknownFunction = -900;
// The request or reply is null or not a live message of this host.
constexpr int kHostBadMessage = -901;

}  // namespace host

#endif  // STANDINS_HOST_SERVICE_HOSTRESULTS_H_
