// The library's entry points: argument checks, the context lookup, fault
// injection, and the guard that keeps every exception inside.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "qrydll/FaultInjector.h"
#include "qrydll/OracleErrors.h"
#include "qrydll/QryDllApi.h"
#include "qrydll/SessionTable.h"

namespace {

using qrydll::Outcome;

// A message longer than the buffer is cut to error_size - 1 bytes, which keeps one byte for the
// NUL: 20 bytes into an error_size of 8 give 7 bytes and the terminator. The test for error_size <
// 1 must come first, because the subtraction and the cast to size_t would turn 0 or a negative
// size into a huge limit.
void CopyError(const std::string& message, char* error, int error_size) {
  if (error == nullptr || error_size < 1) return;
  std::size_t size = message.size();
  if (size > static_cast<std::size_t>(error_size - 1)) size = static_cast<std::size_t>(error_size - 1);
  std::memcpy(error, message.data(), size);
  error[size] = '\0';
}

// The text comes from malloc because deleteP hands it to free; changing one side means changing
// the other. The extra byte holds the NUL, so an empty text still gives a one-byte allocation and
// not null.
char* AllocateText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

// Stores `text` in `*result` and returns `code`; out of memory gives -4030
// and no text.
int Answer(int code, const std::string& text, char** result) {
  *result = AllocateText(text);
  return *result == nullptr ? qrydll::kOutOfMemory : code;
}

// On success the caller's buffer is left as it was, so a client has to judge by the returned code
// and not by whether the buffer holds text.
int Report(const Outcome& outcome, char* error, int error_size) {
  if (!outcome.ok()) CopyError(outcome.message, error, error_size);
  return outcome.code;
}

// Success here means that no fault is armed for the kind and the call may go on. With a fault
// armed, TakeFault supplies the code that the entry point then reports.
Outcome InjectedFault(qrydll::FaultKind kind) {
  int code = 0;
  if (qrydll::TakeFault(kind, &code)) return Outcome::Failure(code, "injected fault");
  return Outcome::Success();
}

Outcome NotLoggedOn(int context) {
  return Outcome::Failure(qrydll::kNotLoggedOn, "context " + std::to_string(context));
}

// A null statement is reported as an invalid statement, with "no " and the name of the argument as
// detail.
Outcome MissingText(const char* what) {
  return Outcome::Failure(qrydll::kInvalidStatement, std::string("no ") + what);
}

// An unexpected exception is reported under the out-of-memory code whatever its cause; the detail
// text is what tells the cases apart.
Outcome Internal(const char* what) {
  return Outcome::Failure(qrydll::kOutOfMemory, what);
}

// The armed fault of `kind`, the argument checks and the context lookup,
// then `operation` on the context's session.
template <typename Operation>
Outcome OnSession(qrydll::FaultKind kind, int context, const char* statement,
                  Operation operation) {
  // The fault is taken before the arguments are looked at, so an armed fault shows even for a null
  // statement or a context that is not open.
  Outcome outcome = InjectedFault(kind);
  if (!outcome.ok()) return outcome;
  if (statement == nullptr) return MissingText("statement");
  // The shared pointer is held until the operation returns, so the session object outlives the
  // call even if another thread drops the table's own reference meanwhile.
  std::shared_ptr<qrydll::Session> session = qrydll::FindSession(context);
  if (session == nullptr) return NotLoggedOn(context);
  return operation(*session, std::string(statement));
}

int Fetch(int context, const char* statement, char** result, int max_rows) {
  // Without a place for the text only the code can be returned. This happens before OnSession, so
  // such a call uses up no armed fault and runs no query.
  if (result == nullptr) return qrydll::kInvalidStatement;
  *result = nullptr;
  try {
    std::string document;
    // The document is built in a local string and copied out only after success; on failure the
    // message takes its place in the result, so one call hands out one text at most.
    Outcome outcome = OnSession(qrydll::FaultKind::kFetch, context, statement,
                                [&](qrydll::Session& session, const std::string& text) {
                                  return session.Fetch(text, max_rows, &document);
                                });
    if (!outcome.ok()) return Answer(outcome.code, outcome.message, result);
    return Answer(qrydll::kOk, document, result);
  } catch (const std::exception& e) {
    return Answer(qrydll::kOutOfMemory, Internal(e.what()).message, result);
  } catch (...) {
    return qrydll::kOutOfMemory;
  }
}

// Chooses the Session method that Execute calls, which decides when the work is committed: kPlain
// at once unless a transaction is pending, kInTransaction not at all, kBatch after the last
// statement.
enum class ExecuteKind { kPlain, kInTransaction, kBatch };

// The three executing entry points share this body, so fault kind, checks and error reporting are
// the same for them and only the session call differs.
int Execute(int context, const char* statement, char* error, int error_size, ExecuteKind kind) {
  try {
    Outcome outcome = OnSession(qrydll::FaultKind::kExecute, context, statement,
                                [kind](qrydll::Session& session, const std::string& text) {
                                  switch (kind) {
                                    case ExecuteKind::kInTransaction:
                                      return session.ExecuteInTransaction(text);
                                    case ExecuteKind::kBatch:
                                      return session.ExecuteBatch(text);
                                    default:
                                      return session.Execute(text);
                                  }
                                });
    return Report(outcome, error, error_size);
  } catch (const std::exception& e) {
    return Report(Internal(e.what()), error, error_size);
  } catch (...) {
    return Report(Internal("unexpected failure"), error, error_size);
  }
}

// Serves the calls that take no statement. It injects no fault, so an entry point that needs one
// has to take it beforehand, as reLinkDb does.
template <typename Operation>
int WithSession(int context, char* error, int error_size, Operation operation) {
  try {
    std::shared_ptr<qrydll::Session> session = qrydll::FindSession(context);
    Outcome outcome = session == nullptr ? NotLoggedOn(context) : operation(*session);
    return Report(outcome, error, error_size);
  } catch (const std::exception& e) {
    return Report(Internal(e.what()), error, error_size);
  } catch (...) {
    return Report(Internal("unexpected failure"), error, error_size);
  }
}

}  // namespace

extern "C" {

// Failures detected here return kConnectFailed and not the Oracle number, because a result >= 0 is
// a context index; the reason is found in the error text alone.
QRYDLL_EXPORT int QRYDLL_CALL connectDb(const char* dbname, const char* user,
                                        const char* password, char* error, int errorSize) {
  try {
    Outcome outcome = InjectedFault(qrydll::FaultKind::kConnect);
    if (!outcome.ok()) {
      CopyError(outcome.message, error, errorSize);
      return qrydll::kConnectFailed;
    }
    if (dbname == nullptr || dbname[0] == '\0') {
      CopyError(qrydll::OracleMessage(qrydll::kUnresolvedIdentifier), error, errorSize);
      return qrydll::kConnectFailed;
    }
    // Null is refused before the strings are passed on, since building a std::string from a null
    // pointer is undefined. Empty strings do go on to the logon check.
    if (user == nullptr || password == nullptr) {
      CopyError(qrydll::OracleMessage(qrydll::kLogonDenied), error, errorSize);
      return qrydll::kConnectFailed;
    }
    // The outcome of the fault check is reused to receive the reason for a failed open, and it is
    // read only when the index is negative.
    int context = qrydll::OpenSession(dbname, user, password, &outcome);
    if (context < 0) CopyError(outcome.message, error, errorSize);
    return context;
  } catch (const std::exception& e) {
    CopyError(Internal(e.what()).message, error, errorSize);
    return qrydll::kConnectFailed;
  } catch (...) {
    CopyError(Internal("unexpected failure").message, error, errorSize);
    return qrydll::kConnectFailed;
  }
}

// A row limit of 0 means no limit.
QRYDLL_EXPORT int QRYDLL_CALL fetchSql(int context, const char* statement, char** result) {
  return Fetch(context, statement, result, 0);
}

QRYDLL_EXPORT int QRYDLL_CALL fetchSqlEx(int context, const char* statement, char** result,
                                         int maxRows) {
  return Fetch(context, statement, result, maxRows);
}

// Pairs with the malloc in AllocateText. Clients must come here and not use their own free,
// because a DLL and its client can have separate heaps.
QRYDLL_EXPORT void QRYDLL_CALL deleteP(char* text) { std::free(text); }

QRYDLL_EXPORT int QRYDLL_CALL executeSql(int context, const char* statement, char* error,
                                         int errorSize) {
  return Execute(context, statement, error, errorSize, ExecuteKind::kPlain);
}

QRYDLL_EXPORT int QRYDLL_CALL executeSqlEx(int context, const char* statement, char* error,
                                           int errorSize) {
  return Execute(context, statement, error, errorSize, ExecuteKind::kInTransaction);
}

QRYDLL_EXPORT int QRYDLL_CALL batchExecuteSql(int context, const char* statements, char* error,
                                              int errorSize) {
  return Execute(context, statements, error, errorSize, ExecuteKind::kBatch);
}

// Ends what executeSqlEx left pending; Session::Commit gives success when there is nothing to
// commit.
QRYDLL_EXPORT int QRYDLL_CALL commit(int context, char* error, int errorSize) {
  return WithSession(context, error, errorSize,
                     [](qrydll::Session& session) { return session.Commit(); });
}

QRYDLL_EXPORT int QRYDLL_CALL rollback(int context, char* error, int errorSize) {
  return WithSession(context, error, errorSize,
                     [](qrydll::Session& session) { return session.Rollback(); });
}

// There is no error buffer, so the code is the whole answer.
QRYDLL_EXPORT int QRYDLL_CALL disConnectDb(int context) {
  try {
    return qrydll::CloseSession(context) ? qrydll::kOk : qrydll::kNotLoggedOn;
  } catch (...) {
    return qrydll::kOutOfMemory;
  }
}

QRYDLL_EXPORT int QRYDLL_CALL reLinkDb(int context, char* error, int errorSize) {
  try {
    // The fault is taken outside WithSession and therefore needs its own guard. An injected
    // failure returns before the session is touched, so its connection and any pending transaction
    // stay as they were.
    Outcome fault = InjectedFault(qrydll::FaultKind::kRelink);
    if (!fault.ok()) return Report(fault, error, errorSize);
  } catch (...) {
    return Report(Internal("unexpected failure"), error, errorSize);
  }
  return WithSession(context, error, errorSize,
                     [](qrydll::Session& session) { return session.Relink(); });
}

// Context and statement are ignored, so the answer is the same for a context that is not open. The
// text is still allocated and has to go to deleteP.
QRYDLL_EXPORT int QRYDLL_CALL fetchSqlIF2(int, const char*, char** result) {
  if (result == nullptr) return qrydll::kUnimplemented;
  try {
    return Answer(qrydll::kUnimplemented, qrydll::OracleMessage(qrydll::kUnimplemented), result);
  } catch (...) {
    *result = nullptr;
    // If even the message cannot be built, the code stays the same and the result is null.
    return qrydll::kUnimplemented;
  }
}

QRYDLL_EXPORT int QRYDLL_CALL fetchSqlExIF2(int context, const char* statement, char** result,
                                            int) {
  return fetchSqlIF2(context, statement, result);
}

// The -1 is a plain refusal by ArmFault, not an Oracle number.
QRYDLL_EXPORT int QRYDLL_CALL qrydllSetFault(int kind, int count, int code) {
  return qrydll::ArmFault(kind, count, code) ? qrydll::kOk : -1;
}

}  // extern "C"
