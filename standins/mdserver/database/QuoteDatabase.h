// The quotes of the trading database: the table tmarketquote as the
// simulator keeps it, with each instrument's name and stop flag from
// tstockinfo.  The file is opened read-only (never created) on first use
// and again after a failure; a locked database is waited for a short while.
// Not thread-safe: one per connection.
#ifndef STANDINS_MDSERVER_DATABASE_QUOTEDATABASE_H_
#define STANDINS_MDSERVER_DATABASE_QUOTEDATABASE_H_

#include <string>
#include <string_view>

#include "quote/QuoteLookup.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mdserver {

// How long a read waits for a database that another process writes.
constexpr int kQuoteDatabaseBusyMs = 2000;

class QuoteDatabase {
 public:
  explicit QuoteDatabase(std::string path);
  ~QuoteDatabase();
  QuoteDatabase(const QuoteDatabase&) = delete;
  QuoteDatabase& operator=(const QuoteDatabase&) = delete;

  // One answer's look at the database: a single read transaction, begun at
  // the first Find and ended with the read, so that every row of an answer
  // shows the database at one moment.  The table keeps no trades of the
  // day: the open, high, low and average prices are the last price (the
  // previous close while there is none), amount and balance are 0.  An
  // instrument missing from tstockinfo has an empty name and the trading
  // stop flag.  A failure is told on standard error.
  class Read : public QuoteLookup {
   public:
    explicit Read(QuoteDatabase* database) : database_(database) {}
    ~Read() override;
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

    const Quote* Find(std::string_view report_code, std::string_view market) override;
    // kMsgQuoteDatabase once a read failed.
    const char* failure() const override;

   private:
    bool Begin();
    void Fail(const char* what);

    QuoteDatabase* database_;
    bool begun_ = false;
    bool failed_ = false;
    Quote quote_;
  };

 private:
  bool Open(std::string* error);
  void Close();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_DATABASE_QUOTEDATABASE_H_
