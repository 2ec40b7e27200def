// Test support: the real libqrydll.so loaded by name and bound by name, as
// the database client binds it; scratch databases with the trading schema;
// and a reader of result documents built on RapidXML.
#ifndef TESTS_STANDINS_QRYDLL_LOADEDQRYDLL_H_
#define TESTS_STANDINS_QRYDLL_LOADEDQRYDLL_H_

#include <string>
#include <vector>

#include "qrydll/QryDllExport.h"

namespace qrydll_test {

using ConnectFn = int(QRYDLL_CALL*)(const char*, const char*, const char*, char*, int);
using FetchFn = int(QRYDLL_CALL*)(int, const char*, char**);
using FetchExFn = int(QRYDLL_CALL*)(int, const char*, char**, int);
using DeleteFn = void(QRYDLL_CALL*)(char*);
using ExecuteFn = int(QRYDLL_CALL*)(int, const char*, char*, int);
using DisconnectFn = int(QRYDLL_CALL*)(int);
using ContextCallFn = int(QRYDLL_CALL*)(int, char*, int);
using SetFaultFn = int(QRYDLL_CALL*)(int, int, int);

// The entry points of the loaded library.  The library stays loaded for the
// life of the test process.
struct QrydllEntryPoints {
  ConnectFn connectDb = nullptr;
  FetchFn fetchSql = nullptr;
  DeleteFn deleteP = nullptr;
  ExecuteFn executeSql = nullptr;
  DisconnectFn disConnectDb = nullptr;
  ContextCallFn reLinkDb = nullptr;
  FetchExFn fetchSqlEx = nullptr;
  ExecuteFn batchExecuteSql = nullptr;
  ExecuteFn executeSqlEx = nullptr;
  ContextCallFn commit = nullptr;
  ContextCallFn rollback = nullptr;
  FetchFn fetchSqlIF2 = nullptr;
  FetchExFn fetchSqlExIF2 = nullptr;
  SetFaultFn qrydllSetFault = nullptr;
  std::string error;  // why loading or binding failed; empty when all is bound
};

// Loads QRYDLL_LIBRARY_PATH on first use and binds every entry point.
const QrydllEntryPoints& Qrydll();

// connectDb with a 1024-byte buffer; `error` receives its text.
int Connect(const std::string& path, const std::string& user, const std::string& password,
            std::string* error);

// fetchSql; `text` receives the document or the message (freed with deleteP).
int Fetch(int context, const std::string& statement, std::string* text);

// executeSql with a 1024-byte buffer.
int Execute(int context, const std::string& statement, std::string* error);

// A decoded result document.
struct Document {
  std::vector<std::string> names;       // attrname of each FIELD
  std::vector<int> types;               // fieldtype
  std::vector<int> widths;              // WIDTH
  std::vector<std::vector<std::string>> rows;  // attribute values in order
};

// Parses a result document (RapidXML, default flags).  Returns false with a
// reason in `error` when it is not one.
bool ParseDocument(const std::string& text, Document* document, std::string* error);

// Fetches and parses; fails the calling test on any error.  Returns the rows.
std::vector<std::vector<std::string>> FetchRows(int context, const std::string& statement);

// A fresh folder under VEXA_TEST_TMPDIR, named after the running test and
// the process id.
std::string ScratchFolder();

// The user and password of the account that TestDatabase creates.
extern const char kTestUser[];
extern const char kTestPassword[];

// A new database file with the trading schema and the test account.
class TestDatabase {
 public:
  TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& path() const { return path_; }
  // Runs SQL straight on the file (fixtures); fails the test on error.
  void Run(const std::string& sql) const;
  // Connects through the library as the test account; fails the test on error.
  int Connect() const;

 private:
  std::string path_;
};

// Sets an environment variable for the life of the guard.
class ScopedVariable {
 public:
  ScopedVariable(const std::string& name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  bool had_value_ = false;
  std::string old_value_;
};

}  // namespace qrydll_test

#endif  // TESTS_STANDINS_QRYDLL_LOADEDQRYDLL_H_
