// A SQLite connection of the simulator itself.  Before the host starts the
// simulator prepares the run's database; while the host runs it reads it
// and, as the market, writes the quotes (short transactions, waiting for
// the host's writes).  Statements bind their values; nothing is pasted into
// SQL text.
#ifndef SIMULATOR_SQLITEFILE_H_
#define SIMULATOR_SQLITEFILE_H_

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sim {

// How long a statement waits for the host's writes to finish.
constexpr int kSqliteBusyTimeoutMs = 5000;

// One bound value: an integer, a text or a real number.
struct SqlValue {
  bool is_text = false;
  long long integer = 0;
  std::string text;
  bool is_real = false;
  double real = 0.0;
  static SqlValue Int(long long value) {
    return SqlValue{false, value, std::string(), false, 0.0};
  }
  static SqlValue Text(const std::string& value) { return SqlValue{true, 0, value, false, 0.0}; }
  static SqlValue Real(double value) { return SqlValue{false, 0, std::string(), true, value}; }
};

class SqliteFile {
 public:
  SqliteFile() = default;
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Opens an existing file, read-only or read-write.  Returns false with a
  // message naming the file.
  bool Open(const std::string& path, bool writable, std::string* error);

  // Runs a statement; `row` (may be empty) is called with each result row.
  // Returns false with SQLite's message.
  using RowReader = std::function<void(sqlite3_stmt* row)>;
  bool Run(const std::string& sql, const std::vector<SqlValue>& values, const RowReader& row,
           std::string* error);

  // True when the table exists.
  bool HasTable(const std::string& table);

  sqlite3* handle() { return db_; }

  // Column readers for a RowReader.
  static long long Integer(sqlite3_stmt* row, int column);
  static double Real(sqlite3_stmt* row, int column);
  static std::string Text(sqlite3_stmt* row, int column);

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
};

}  // namespace sim

#endif  // SIMULATOR_SQLITEFILE_H_
