// The entry points that the stand-in exports, with their ATMI meaning.
// Only these twelve names leave the library.
#ifndef STANDINS_WTUXWS32_CLIENT_ATMI_H_
#define STANDINS_WTUXWS32_CLIENT_ATMI_H_

#include "service/Atmi.h"

#if defined(_WIN32)
#define WTUX_EXPORT __declspec(dllexport)
#else
#define WTUX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Joins the application at WSNADDR as the calling thread's context (a
// context the thread held before is left first).  `tpinfo` may be null (no
// password).  The connection and the password exchange together take at
// most WTUX_CONNECT_TIMEOUT_MS.  -1 with TPEPERM (wrong password),
// TPESYSTEM (no server, or no answer in time), TPEINVAL (no or bad
// WSNADDR).
WTUX_EXPORT int ATMI_CALL tpinit(TPINIT* tpinfo);
// Leaves the calling thread's context, if any.  Returns 0.
WTUX_EXPORT int ATMI_CALL tpterm(void);
// TPAPPAUTH: the market-data server always asks for a password.
WTUX_EXPORT int ATMI_CALL tpchkauth(void);
WTUX_EXPORT void ATMI_CALL tpfree(char* ptr);
WTUX_EXPORT char* ATMI_CALL tpalloc(const char* type, const char* subtype, long size);
// Calls `svc` and waits for its reply within WTUX_TIMEOUT_MS (TPNOTIME:
// without limit).  *odata is replaced by a larger buffer when the reply
// does not fit; *olen receives its length.
WTUX_EXPORT int ATMI_CALL tpcall(const char* svc, char* idata, long ilen, char** odata,
                                 long* olen, long flags);
WTUX_EXPORT int ATMI_CALL tpacall(const char* svc, char* data, long len, long flags);
WTUX_EXPORT int ATMI_CALL tpgetrply(int* cd, char** data, long* len, long flags);
// The calling thread's last error number.
WTUX_EXPORT int ATMI_CALL gettperrno(void);
WTUX_EXPORT char* ATMI_CALL tpstrerror(int err);
// The user return code of the calling thread's last reply.
WTUX_EXPORT long ATMI_CALL gettpurcode(void);
// Puts "NAME=value" into the Tuxedo environment.  0, or -1 for a bad text.
WTUX_EXPORT int ATMI_CALL tuxputenv(const char* string);
}

#endif  // STANDINS_WTUXWS32_CLIENT_ATMI_H_
