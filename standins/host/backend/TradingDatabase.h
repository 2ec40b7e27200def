// The back end's connection to the SQLite trading database: statements
// with bound parameters only (no value is ever spliced into SQL text), and
// one write transaction per service call.
#ifndef STANDINS_HOST_BACKEND_TRADINGDATABASE_H_
#define STANDINS_HOST_BACKEND_TRADINGDATABASE_H_

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class TradingDatabase;

// One prepared statement.  Bind numbers parameters from 1.  Failures are
// remembered: once a call failed, the statement does nothing more and
// ok() is false (error() says why).
class SqlStatement {
 public:
  // Prepares `sql` on `database`.
  SqlStatement(TradingDatabase* database, const char* sql);
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;
  ~SqlStatement();

  SqlStatement& Bind(int index, std::int64_t value);
  SqlStatement& Bind(int index, double value);
  SqlStatement& Bind(int index, const std::string& value);

  // Steps once: true when a row is ready.  False at the end or on failure.
  bool Next();
  // Runs a statement that returns no rows.  Returns ok().
  bool Run();
  // Makes the statement ready to be bound and run again.
  void Reset();

  // Columns of the current row, numbered from 0.
  std::int64_t Integer(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void Fail();

  TradingDatabase* const database_;
  sqlite3_stmt* statement_ = nullptr;
  std::string error_;
};

class TradingDatabase {
 public:
  TradingDatabase() = default;
  TradingDatabase(const TradingDatabase&) = delete;
  TradingDatabase& operator=(const TradingDatabase&) = delete;
  // Rolls back an unfinished transaction and closes the file.
  ~TradingDatabase();

  // Opens the existing file `path` for reading and writing (never creates
  // it).  Returns false with the reason in `*error`.
  bool Open(const std::string& path, std::string* error);

  // Starts the write transaction (waiting a little for other writers).
  bool Begin(std::string* error);
  // Commits it.  Returns false (and rolls back) when the commit fails.
  bool Commit(std::string* error);
  // Rolls back an open transaction; nothing happens without one.
  void Rollback();

  sqlite3* handle() const { return db_; }
  std::string LastError() const;

 private:
  bool Exec(const char* sql, std::string* error);

  sqlite3* db_ = nullptr;
  bool in_transaction_ = false;
};

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_TRADINGDATABASE_H_
