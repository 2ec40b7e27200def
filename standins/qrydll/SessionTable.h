// The open contexts of the process, by index, under one lock.  Several
// contexts may be open at once; an index is not given out again while its
// context is open.
#ifndef STANDINS_QRYDLL_SESSIONTABLE_H_
#define STANDINS_QRYDLL_SESSIONTABLE_H_

#include <memory>
#include <string>

#include "qrydll/OracleErrors.h"
#include "qrydll/Session.h"

namespace qrydll {

// Most contexts open at one time.
constexpr int kMaxOpenSessions = 64;

// Opens a session and returns its index (>= 0), or -1 with `error` set.
int OpenSession(const std::string& path, const std::string& user, const std::string& password,
                Outcome* error);

// Returns the open session of `context`, or null.  The session stays valid
// for the holder even when the context is closed meanwhile.
std::shared_ptr<Session> FindSession(int context);

// Closes the context.  Returns false when it was not open.
bool CloseSession(int context);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_SESSIONTABLE_H_
