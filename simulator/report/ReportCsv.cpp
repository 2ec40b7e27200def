/*
 * Writes the run journal as five CSV texts and passes each to the caller's function by file name.
 * A small line builder puts in the commas, the quoting and the number formats, so the table
 * functions only name their columns and add fields in the same order. Most tables copy journal
 * entries line by line, while the orders table first gathers all events of an order by its serial
 * number. Each line has to be ended explicitly, or the next field would join it.
 */
#include "report/ReportCsv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>

#include "backend/Journal.h"

namespace sim {
namespace report {
namespace {

// "hh:mm:ss.mmm" into `out`; returns its length.
int FormatClockMs(std::int64_t time_ms, char* out, std::size_t size) {
  // 34200500 ms gives 09:30:00.500: 9 whole hours, 570 minutes modulo 60 is 30, 34200 seconds
  // modulo 60 is 0, and 500 ms remain.
  const int n = std::snprintf(out, size, "%02d:%02d:%02d.%03d",
                              static_cast<int>(time_ms / 3600000 % 100),
                              static_cast<int>(time_ms / 60000 % 60),
                              static_cast<int>(time_ms / 1000 % 60),
                              static_cast<int>(time_ms % 1000));
  // snprintf returns the length the full text would have had, so it is limited to what fits in the
  // buffer.
  return n < 0 ? 0 : std::min(n, static_cast<int>(size) - 1);
}

// One CSV file, line by line, without a temporary per field.
class CsvText {
 public:
  explicit CsvText(std::initializer_list<const char*> header) {
    for (const char* name : header) Field(name);
    End();
  }
  CsvText& Field(const std::string& text) {
    Separate();
    // Plain text is appended directly; only text that needs quotes pays for the extra string
    // CsvField builds.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
      text_ += text;
    } else {
      text_ += CsvField(text);
    }
    return *this;
  }
  CsvText& Field(const char* text) { return Field(std::string(text)); }
  CsvText& Field(std::int64_t value) {
    char number[24];
    const int n = std::snprintf(number, sizeof number, "%lld", static_cast<long long>(value));
    return Raw(number, n);
  }
  // Four decimals, as the trading tables keep prices.
  CsvText& Price(double value) {
    char number[40];
    int n = 0;
    // Below this bound the scaled value stays under 1e16, well within a long long.
    if (std::fabs(value) < 1e12) {
      const long long scaled = std::llround(value * 10000.0);
      const long long whole = std::llabs(scaled) / 10000, part = std::llabs(scaled) % 10000;
      // The sign is written apart because the whole part can be 0: -0.5 scales to -5000, which
      // splits into 0 and 5000 and prints as -0.5000. A value that rounds to zero, such as
      // -0.00004, prints without a minus.
      n = std::snprintf(number, sizeof number, "%s%lld.%04lld", scaled < 0 ? "-" : "", whole, part);
    } else {
      n = std::snprintf(number, sizeof number, "%.4f", value);
    }
    return Raw(number, n);
  }
  CsvText& Time(std::int64_t time_ms) {
    char clock[24];
    return Raw(clock, FormatClockMs(time_ms, clock, sizeof clock));
  }
  void End() {
    text_ += '\n';
    first_ = true;
  }
  // Moves the text out, so it has to be the last call on the object.
  std::string Take() { return std::move(text_); }

 private:
  // Puts the comma before each field but the first of a line, so an empty field still keeps its
  // column.
  void Separate() {
    if (!first_) text_ += ',';
    first_ = false;
  }
  CsvText& Raw(const char* data, int size) {
    Separate();
    if (size > 0) text_.append(data, static_cast<std::size_t>(size));
    return *this;
  }

  std::string text_;
  bool first_ = true;
};

const char* EventName(char event) {
  switch (event) {
    case host::kJournalPlaced: return "placed";
    case host::kJournalRefused: return "refused";
    case host::kJournalFill: return "fill";
    case host::kJournalCancelAsked: return "cancel asked";
    case host::kJournalCancelled: return "cancelled";
  }
  // An event code without a name still gets its line, with the columns in place.
  return "unknown";
}

// What the events of one order add up to. The pointer leads into the journal's own events, so the
// journal must stay unchanged while it is used; an end time of -1 means the order is still open.
struct OrderLine {
  const OrderEvent* placed = nullptr;
  std::int64_t filled = 0;
  std::int64_t cancelled = 0;
  std::int64_t ended_ms = -1;
};

std::string OrdersCsv(const RunJournal& journal) {
  std::map<std::int64_t, OrderLine> orders;
  for (const OrderEvent& e : journal.events) {
    if (e.serial <= 0) continue;
    OrderLine& line = orders[e.serial];
    // Set before the check below, so the placing event itself passes while events that come before
    // any placing are skipped.
    if (e.event == host::kJournalPlaced) line.placed = &e;
    if (line.placed == nullptr) continue;
    if (e.event == host::kJournalFill) {
      line.filled += e.amount;
      // An order ends with the fill that completes it: of 10 placed, fills of 4 and then 6 end it
      // at the second. If only 4 are filled, the cancellation sets the end.
      if (line.filled >= line.placed->amount) line.ended_ms = e.time_ms;
    }
    if (e.event == host::kJournalCancelled) {
      line.cancelled += e.amount;
      line.ended_ms = e.time_ms;
    }
  }
  CsvText csv({"serial", "scheme", "option", "market", "direction", "price", "amount", "placed",
               "filled", "cancelled", "ended"});
  // The map is sorted by serial number, so the lines come in that order whatever the order of the
  // events.
  for (const auto& entry : orders) {
    const OrderLine& o = entry.second;
    if (o.placed == nullptr) continue;
    csv.Field(entry.first).Field(o.placed->scheme_id).Field(o.placed->option.first)
        .Field(o.placed->option.second).Field(o.placed->direction).Price(o.placed->price)
        .Field(o.placed->amount).Time(o.placed->time_ms).Field(o.filled).Field(o.cancelled);
    if (o.ended_ms >= 0) {
      csv.Time(o.ended_ms);
    } else {
      // An open order gets an empty last field, so its line has as many columns as the header.
      csv.Field("");
    }
    csv.End();
  }
  return csv.Take();
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the text is doubled, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ClockTextMs(std::int64_t time_ms) {
  char text[24];
  // The length argument is worked out before the string is constructed, so the buffer is already
  // filled when it is copied.
  return std::string(text, static_cast<std::size_t>(FormatClockMs(time_ms, text, sizeof text)));
}

namespace {

// Serves two tables. The columns "event" and "remark" exist only in the full one, so the header
// and the rows have to test the same flag.
std::string EventsCsv(const RunJournal& journal, bool fills_only) {
  CsvText events(fills_only ? std::initializer_list<const char*>{"time", "serial", "scheme",
                                                                 "option", "market", "direction",
                                                                 "price", "amount"}
                            : std::initializer_list<const char*>{"time", "event", "serial",
                                                                 "scheme", "option", "market",
                                                                 "direction", "price", "amount",
                                                                 "remark"});
  for (const OrderEvent& e : journal.events) {
    if (fills_only && e.event != host::kJournalFill) continue;
    events.Time(e.time_ms);
    if (!fills_only) events.Field(EventName(e.event));
    events.Field(e.serial).Field(static_cast<std::int64_t>(e.scheme_id)).Field(e.option.first)
        .Field(e.option.second).Field(e.direction).Price(e.price).Field(e.amount);
    if (!fills_only) events.Field(e.remark);
    events.End();
  }
  return events.Take();
}

std::string QuotesCsv(const RunJournal& journal) {
  CsvText quotes({"time", "option", "market", "bid", "bid amount", "ask", "ask amount", "last"});
  // Lines are grouped by option, so the file as a whole isn't sorted by time.
  for (const auto& entry : journal.quotes) {
    for (const QuoteStep& q : entry.second) {
      quotes.Time(q.time_ms).Field(entry.first.first).Field(entry.first.second).Price(q.bid)
          .Field(q.bid_amount).Price(q.ask).Field(q.ask_amount).Price(q.last).End();
    }
  }
  return quotes.Take();
}

std::string RequestsCsv(const RunJournal& journal) {
  CsvText requests({"time", "serial", "option", "market"});
  for (const QuoteRequest& r : journal.requests) {
    requests.Time(r.time_ms).Field(r.serial).Field(r.option.first).Field(r.option.second).End();
  }
  return requests.Take();
}

}  // namespace

bool ForEachJournalCsv(const RunJournal& journal, const CsvTaker& take) {
  // The chain stops at the first file that is turned down, and the later tables aren't formed at
  // all.
  return take("journal-orders.csv", OrdersCsv(journal)) &&
         take("journal-order-events.csv", EventsCsv(journal, false)) &&
         take("journal-fills.csv", EventsCsv(journal, true)) &&
         take("journal-quotes.csv", QuotesCsv(journal)) &&
         take("journal-quote-requests.csv", RequestsCsv(journal));
}

}  // namespace report
}  // namespace sim
