#include "SyntheticDay.h"

#include <sqlite3.h>

#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "tradingdb/DemoDay.h"
#include "tradingdb/TradingSchema.h"

namespace benchreport {
namespace {

constexpr int kTradingDay = 20270105;
constexpr std::int64_t kMorning = (9 * 3600 + 30 * 60) * 1000LL;
constexpr std::int64_t kMorningEnd = (11 * 3600 + 30 * 60) * 1000LL;
constexpr std::int64_t kAfternoon = 13 * 3600 * 1000LL;
constexpr int kOrderEveryS = 3;
constexpr int kCancelAfterS = 9;
constexpr int kRequestEveryS = 20;
const int kSchemes[] = {102, 203, 704};

struct Option {
  std::string code;
  std::string market;
  double price;
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement& Int(int i, std::int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Statement& Real(int i, double v) {
    sqlite3_bind_double(s_, i, v);
    return *this;
  }
  Statement& Text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  bool Run() {
    const bool ok = sqlite3_step(s_) == SQLITE_DONE;
    sqlite3_reset(s_);
    return ok;
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// The second of the day of step `i` (lunch break skipped).
std::int64_t StepTime(int i) {
  const std::int64_t t = kMorning + i * 1000LL;
  return t < kMorningEnd ? t : kAfternoon + (t - kMorningEnd);
}

}  // namespace

bool WriteSyntheticDay(const std::string& path, int minutes, DaySize* size, std::string* error) {
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    *error = "cannot create " + path;
    sqlite3_close(db);
    return false;
  }
  qrydll::Outcome made = tradingdb::CreateTradingSchema(db);
  if (made.ok()) made = tradingdb::WriteDemoDay(db, kTradingDay);
  if (!made.ok()) {
    *error = made.message;
    sqlite3_close(db);
    return false;
  }
  sqlite3_exec(db, "pragma journal_mode = off; pragma synchronous = off; begin", nullptr, nullptr,
               nullptr);
  std::map<int, std::vector<Option>> options;
  {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "select d.l_schema_id, s.vc_report_code, s.c_market_no, q.en_last_price "
                       "from tcl_optstkschemadetail d join tstockinfo s on s.vc_inter_code = "
                       "d.vc_inter_code join tmarketquote q on q.vc_report_code = s.vc_report_code "
                       "and q.c_market_no = s.c_market_no where d.l_schema_id in (102, 203, 704)",
                       -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
      options[sqlite3_column_int(select, 0)].push_back(
          Option{reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                 reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                 sqlite3_column_double(select, 3)});
    }
    sqlite3_finalize(select);
  }
  Statement quote(db,
                  "insert into tjournal_market_quote (l_date, l_time_ms, vc_report_code, "
                  "c_market_no, en_buy_price1, l_buy_amount1, en_sale_price1, l_sale_amount1, "
                  "en_last_price) values (?1, ?2, ?3, ?4, ?5, 10, ?6, 10, ?7)");
  Statement event(db,
                  "insert into tjournal_order_event (l_date, l_time_ms, c_event, "
                  "l_entrust_serial_no, l_schema_id, vc_report_code, c_market_no, "
                  "c_entrust_direction, en_price, l_amount) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                  "?8, ?9, ?10)");
  Statement order(db,
                  "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, "
                  "vc_inter_code, vc_report_code, c_market_no, l_basecombi_id, "
                  "c_entrust_direction, en_entrust_price, l_entrust_amount, c_entrust_status, "
                  "l_schema_id) values (?1, ?2, 0, ?3, ?3, ?4, 1, ?5, ?6, 10, '9', ?7)");
  Statement request(db,
                    "insert into tjournal_quote_request (l_serial_no, l_date, l_time_ms, "
                    "instrumentid, c_market_no) values (?1, ?2, ?3, ?4, '7')");
  struct Live {
    std::int64_t serial;
    int scheme;
    const Option* option;
    std::string direction;
    double price;
    std::int64_t cancel_at;
  };
  std::deque<Live> live;
  std::int64_t serial = 0, requests = 0;
  bool ok = true;
  const int steps = minutes * 60;
  for (int i = 0; i < steps && ok; ++i) {
    const std::int64_t t = StepTime(i);
    // A slow walk of every price, one tick either way.
    for (auto& entry : options) {
      for (Option& o : entry.second) {
        o.price += ((i + static_cast<int>(o.code.size()) + static_cast<int>(o.price * 1000)) % 3 - 1) * 0.0001;
        if (o.price < 0.001) o.price = 0.001;
        ok = ok && quote.Int(1, kTradingDay).Int(2, t).Text(3, o.code).Text(4, o.market)
                       .Real(5, o.price - 0.0005).Real(6, o.price + 0.0005).Real(7, o.price).Run();
        ++size->quotes;
      }
    }
    while (!live.empty() && live.front().cancel_at <= t) {
      const Live& l = live.front();
      for (char code : {'A', 'C'}) {
        ok = ok && event.Int(1, kTradingDay).Int(2, t).Text(3, std::string(1, code))
                       .Int(4, l.serial).Int(5, l.scheme).Text(6, "").Text(7, "").Text(8, "")
                       .Real(9, 0).Int(10, 10).Run();
        ++size->events;
      }
      live.pop_front();
    }
    if (i % kOrderEveryS == 0) {
      for (int scheme : kSchemes) {
        for (const Option& o : options[scheme]) {
          for (const char* direction : {"V", "X"}) {
            ++serial;
            const double price = direction[0] == 'V' ? o.price - 0.001 : o.price + 0.001;
            ok = ok && order.Int(1, serial).Int(2, kTradingDay).Text(3, o.code)
                           .Text(4, o.market).Text(5, direction).Real(6, price).Int(7, scheme).Run();
            ok = ok && event.Int(1, kTradingDay).Int(2, t).Text(3, "P").Int(4, serial)
                           .Int(5, scheme).Text(6, o.code).Text(7, o.market).Text(8, direction)
                           .Real(9, price).Int(10, 10).Run();
            ++size->events;
            if (serial % 10 == 0) {
              ok = ok && event.Int(1, kTradingDay).Int(2, t + 500).Text(3, "F").Int(4, serial)
                             .Int(5, scheme).Text(6, o.code).Text(7, o.market).Text(8, direction)
                             .Real(9, price).Int(10, 5).Run();
              ++size->events;
            }
            live.push_back(Live{serial, scheme, &o, direction, price, t + kCancelAfterS * 1000});
          }
        }
      }
    }
    if (i % kRequestEveryS == 0 && !options[704].empty()) {
      const Option& o = options[704][static_cast<std::size_t>(requests) % options[704].size()];
      ok = ok && request.Int(1, ++requests).Int(2, kTradingDay).Int(3, t).Text(4, o.code).Run();
      ++size->requests;
    }
  }
  if (!ok || sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_close(db);
  return true;
}

}  // namespace benchreport
