// The entry points of the query library, bound at run time by name.
//
// Every text is a NUL-terminated byte string in the database code page
// (GBK).  Every error code is a negated Oracle error number.  An error text
// written into a caller's buffer is always NUL-terminated within `errorSize`
// (nothing is written when the buffer is null or `errorSize` < 1).  A text
// handed out through `char** result` is allocated by the library and must be
// freed with deleteP.  No call lets an exception or a crash out.
#ifndef STANDINS_QRYDLL_QRYDLLAPI_H_
#define STANDINS_QRYDLL_QRYDLLAPI_H_

#include "qrydll/QryDllExport.h"

extern "C" {

// Opens the SQLite file `dbname` (which must exist) as the account
// `user`/`password` of its account table.  Returns the context index (>= 0),
// or -1 with the reason (ORA-12154, ORA-01017, ...) in `error`.
QRYDLL_EXPORT int QRYDLL_CALL connectDb(const char* dbname, const char* user,
                                        const char* password, char* error,
                                        int errorSize);

// Runs one query.  Returns 0 with `*result` the result document, or a
// negated Oracle number with `*result` an error message.  `*result` is set
// to null first and is then always allocated, unless `result` is null.
QRYDLL_EXPORT int QRYDLL_CALL fetchSql(int context, const char* statement,
                                       char** result);

// Frees a text handed out by the library; null is ignored.
QRYDLL_EXPORT void QRYDLL_CALL deleteP(char* text);

// Runs one DML statement (committed at once unless a transaction of
// executeSqlEx is pending), or a block "begin s1; s2; ...; commit; end;" as
// one transaction: all or nothing.  Returns 0 or an error code with the
// message in `error`.
QRYDLL_EXPORT int QRYDLL_CALL executeSql(int context, const char* statement,
                                         char* error, int errorSize);

// Closes the context.  Returns 0, or -1012 when the context is not open.
QRYDLL_EXPORT int QRYDLL_CALL disConnectDb(int context);

// Reopens the context's file as the same account, keeping the index.
// Returns 0, or an error code with the message in `error`.
QRYDLL_EXPORT int QRYDLL_CALL reLinkDb(int context, char* error, int errorSize);

// fetchSql returning at most `maxRows` rows (all when `maxRows` <= 0).
QRYDLL_EXPORT int QRYDLL_CALL fetchSqlEx(int context, const char* statement,
                                         char** result, int maxRows);

// Runs several DML statements separated by ";" as one transaction, all or
// nothing, and commits.
QRYDLL_EXPORT int QRYDLL_CALL batchExecuteSql(int context, const char* statements,
                                              char* error, int errorSize);

// Runs one DML statement inside the context's transaction (begun when none
// is pending) without committing; commit or rollback ends it.
QRYDLL_EXPORT int QRYDLL_CALL executeSqlEx(int context, const char* statement,
                                           char* error, int errorSize);

// Ends the transaction of executeSqlEx.  0 also when none is pending.
QRYDLL_EXPORT int QRYDLL_CALL commit(int context, char* error, int errorSize);
QRYDLL_EXPORT int QRYDLL_CALL rollback(int context, char* error, int errorSize);

// The binary answer format of another interface, which this library does
// not provide: always -3001 "ORA-03001: unimplemented feature" in `*result`.
QRYDLL_EXPORT int QRYDLL_CALL fetchSqlIF2(int context, const char* statement,
                                          char** result);
QRYDLL_EXPORT int QRYDLL_CALL fetchSqlExIF2(int context, const char* statement,
                                            char** result, int maxRows);

// Test hook (ignored by clients that bind by name): the next `count` calls
// of the kind fail with `code` (a negated Oracle number; its standard
// message is given).  count 0 clears the kind.  Returns 0, or -1 for an
// unknown kind, a negative count or a code that is not negative.
QRYDLL_EXPORT int QRYDLL_CALL qrydllSetFault(int kind, int count, int code);

}  // extern "C"

// Kinds of qrydllSetFault.
enum QrydllFaultKind {
  kQrydllFaultFetch = 1,    // fetchSql, fetchSqlEx
  kQrydllFaultExecute = 2,  // executeSql, executeSqlEx, batchExecuteSql
  kQrydllFaultRelink = 3,   // reLinkDb
  kQrydllFaultConnect = 4,  // connectDb (its result is then -1)
};

#endif  // STANDINS_QRYDLL_QRYDLLAPI_H_
