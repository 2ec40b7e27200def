// Read-only access to the trading database for pricing: the trading date
// and, per option, its contract terms and its underlying's price.  Every
// value from outside is bound as a parameter; the file is never created or
// written.  Reads made between Open and the reader's end see one snapshot.
#ifndef STANDINS_HOST_PRICING_OPTIONTERMSREADER_H_
#define STANDINS_HOST_PRICING_OPTIONTERMSREADER_H_

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

// What the database says about one option.  A value the row lacks (NULL,
// or no underlying row) is left at 0 / "".
struct OptionTerms {
  std::string target_code;          // toptionproperty.vc_target_code
  std::int64_t exercise_date = 0;   // l_exercise_date, yyyymmdd
  double strike = 0.0;              // en_exercise_price
  std::string warrant_type;         // c_warrant_type: "1" call, "2" put
  double underlying_last = 0.0;     // tstockinfo.en_last_price of the target
  double underlying_close = 0.0;    // its en_pre_close_price
};

class OptionTermsReader {
 public:
  OptionTermsReader() = default;
  OptionTermsReader(const OptionTermsReader&) = delete;
  OptionTermsReader& operator=(const OptionTermsReader&) = delete;
  // Ends the snapshot and closes the file.
  ~OptionTermsReader();

  // Opens the existing file `path` read-only and starts the snapshot.
  // Returns false with SQLite's reason in `*error`.
  bool Open(const std::string& path, std::string* error);

  // The trading date (tsysteminfo.l_init_date, the latest when there are
  // several) into `*date`.  Returns false when there is none or the table
  // cannot be read; `*error` says which.
  bool ReadTradingDate(std::int64_t* date, std::string* error);

  // Looks up the option `inter_code`.  Returns true with `*found` telling
  // whether the option exists (and `*terms` filled when it does); false
  // with `*error` when the database cannot be read.  REQUIRES: Open.
  bool FindOption(const std::string& inter_code, OptionTerms* terms, bool* found,
                  std::string* error);

 private:
  std::string LastError() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* option_ = nullptr;
  bool in_snapshot_ = false;
};

}  // namespace host

#endif  // STANDINS_HOST_PRICING_OPTIONTERMSREADER_H_
