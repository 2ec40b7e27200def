// A timing stand-in with the file name and soname of the query library
// (libqrydll.so): loaded by path before the plug-in, it is what the
// plug-in's load by bare name finds.  Each entry point forwards to the
// real library (REAL_QRYDLL_PATH, loaded on first use) and adds its
// duration to the tallies of CallTimes.h.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "CallTimes.h"
#include "qrydll/QryDllApi.h"

namespace {

cycle::QueryTimes g_times;

void* RealSymbol(const char* name) {
  static void* const library = ::dlopen(REAL_QRYDLL_PATH, RTLD_NOW | RTLD_LOCAL);
  void* symbol = library != nullptr ? ::dlsym(library, name) : nullptr;
  if (symbol == nullptr) {
    std::fprintf(stderr, "query timing: %s of %s not found\n", name, REAL_QRYDLL_PATH);
    std::abort();
  }
  return symbol;
}

template <typename Proc>
Proc Real(const char* name) {
  return reinterpret_cast<Proc>(RealSymbol(name));
}

// The tally of a read besides `fetch`: the order table's, or none.
cycle::CallTally* ReadTally(const char* statement) {
  return statement != nullptr && std::strstr(statement, "tentrusts") != nullptr
             ? &g_times.fetch_orders
             : nullptr;
}

// Times a read twice over: in `fetch` and, for the order table, apart.
class ReadTimer {
 public:
  explicit ReadTimer(const char* statement) : all_(&g_times.fetch) {
    cycle::CallTally* apart = ReadTally(statement);
    if (apart != nullptr) apart_.reset(new cycle::ScopedTally(apart));
  }

 private:
  cycle::ScopedTally all_;
  std::unique_ptr<cycle::ScopedTally> apart_;
};

}  // namespace

#define FORWARD_READ(name, statement, ...)                                 \
  static const auto real = Real<decltype(&name)>(#name);                   \
  ReadTimer timed(statement);                                              \
  return real(__VA_ARGS__)

#define FORWARD(tally, name, ...)                                          \
  static const auto real = Real<decltype(&name)>(#name);                   \
  cycle::ScopedTally timed(&g_times.tally);                                \
  return real(__VA_ARGS__)

extern "C" {

QRYDLL_EXPORT const cycle::QueryTimes* vexaCycleQueryTimes() { return &g_times; }

int connectDb(const char* dbname, const char* user, const char* password, char* error,
              int errorSize) {
  FORWARD(other, connectDb, dbname, user, password, error, errorSize);
}
int fetchSql(int context, const char* statement, char** result) {
  FORWARD_READ(fetchSql, statement, context, statement, result);
}
void deleteP(char* text) { FORWARD(other, deleteP, text); }
int executeSql(int context, const char* statement, char* error, int errorSize) {
  FORWARD(execute, executeSql, context, statement, error, errorSize);
}
int disConnectDb(int context) { FORWARD(other, disConnectDb, context); }
int reLinkDb(int context, char* error, int errorSize) {
  FORWARD(other, reLinkDb, context, error, errorSize);
}
int fetchSqlEx(int context, const char* statement, char** result, int maxRows) {
  FORWARD_READ(fetchSqlEx, statement, context, statement, result, maxRows);
}
int batchExecuteSql(int context, const char* statements, char* error, int errorSize) {
  FORWARD(execute, batchExecuteSql, context, statements, error, errorSize);
}
int executeSqlEx(int context, const char* statement, char* error, int errorSize) {
  FORWARD(execute, executeSqlEx, context, statement, error, errorSize);
}
int commit(int context, char* error, int errorSize) {
  FORWARD(execute, commit, context, error, errorSize);
}
int rollback(int context, char* error, int errorSize) {
  FORWARD(execute, rollback, context, error, errorSize);
}
int fetchSqlIF2(int context, const char* statement, char** result) {
  FORWARD_READ(fetchSqlIF2, statement, context, statement, result);
}
int fetchSqlExIF2(int context, const char* statement, char** result, int maxRows) {
  FORWARD_READ(fetchSqlExIF2, statement, context, statement, result, maxRows);
}
int qrydllSetFault(int kind, int count, int code) {
  FORWARD(other, qrydllSetFault, kind, count, code);
}

}  // extern "C"
