// The scheme whose cycle runs on the calling thread: the host sets it
// around each Run of a scheme, so that the back end knows which scheme
// placed an order when several schemes share one account.
#ifndef STANDINS_HOST_SERVICE_CALLINGSCHEME_H_
#define STANDINS_HOST_SERVICE_CALLINGSCHEME_H_

namespace host {

// Sets the scheme id of the calling thread (0: none).
void SetCallingScheme(int scheme_id);
// The scheme id of the calling thread, 0 outside a scheme's cycle.
int CallingScheme();

}  // namespace host

#endif  // STANDINS_HOST_SERVICE_CALLINGSCHEME_H_
