#include "report/ReportCsv.h"

#include <cstdio>
#include <map>

#include "backend/Journal.h"

namespace sim {
namespace report {
namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    line += CsvField(fields[i]);
  }
  return line + "\n";
}

const char* EventName(char event) {
  switch (event) {
    case host::kJournalPlaced: return "placed";
    case host::kJournalRefused: return "refused";
    case host::kJournalFill: return "fill";
    case host::kJournalCancelAsked: return "cancel asked";
    case host::kJournalCancelled: return "cancelled";
  }
  return "unknown";
}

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
    if (e.event == host::kJournalPlaced) line.placed = &e;
    if (line.placed == nullptr) continue;
    if (e.event == host::kJournalFill) {
      line.filled += e.amount;
      if (line.filled >= line.placed->amount) line.ended_ms = e.time_ms;
    }
    if (e.event == host::kJournalCancelled) {
      line.cancelled += e.amount;
      line.ended_ms = e.time_ms;
    }
  }
  std::string csv = Line({"serial", "scheme", "option", "market", "direction", "price", "amount",
                          "placed", "filled", "cancelled", "ended"});
  for (const auto& entry : orders) {
    const OrderLine& o = entry.second;
    if (o.placed == nullptr) continue;
    csv += Line({std::to_string(entry.first), std::to_string(o.placed->scheme_id),
                 o.placed->option.first, o.placed->option.second, o.placed->direction,
                 Number(o.placed->price), std::to_string(o.placed->amount),
                 ClockTextMs(o.placed->time_ms), std::to_string(o.filled),
                 std::to_string(o.cancelled), o.ended_ms >= 0 ? ClockTextMs(o.ended_ms) : ""});
  }
  return csv;
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ClockTextMs(std::int64_t time_ms) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(time_ms / 3600000 % 100),
                static_cast<int>(time_ms / 60000 % 60), static_cast<int>(time_ms / 1000 % 60),
                static_cast<int>(time_ms % 1000));
  return text;
}

std::vector<std::pair<std::string, std::string>> JournalCsvFiles(const RunJournal& journal) {
  std::string events = Line({"time", "event", "serial", "scheme", "option", "market", "direction",
                             "price", "amount", "remark"});
  std::string fills =
      Line({"time", "serial", "scheme", "option", "market", "direction", "price", "amount"});
  for (const OrderEvent& e : journal.events) {
    events += Line({ClockTextMs(e.time_ms), EventName(e.event), std::to_string(e.serial),
                    std::to_string(e.scheme_id), e.option.first, e.option.second, e.direction,
                    Number(e.price), std::to_string(e.amount), e.remark});
    if (e.event == host::kJournalFill) {
      fills += Line({ClockTextMs(e.time_ms), std::to_string(e.serial), std::to_string(e.scheme_id),
                     e.option.first, e.option.second, e.direction, Number(e.price),
                     std::to_string(e.amount)});
    }
  }
  std::string quotes = Line({"time", "option", "market", "bid", "bid amount", "ask", "ask amount",
                             "last"});
  for (const auto& entry : journal.quotes) {
    for (const QuoteStep& q : entry.second) {
      quotes += Line({ClockTextMs(q.time_ms), entry.first.first, entry.first.second,
                      Number(q.bid), std::to_string(q.bid_amount), Number(q.ask),
                      std::to_string(q.ask_amount), Number(q.last)});
    }
  }
  std::string requests = Line({"time", "serial", "option", "market"});
  for (const QuoteRequest& r : journal.requests) {
    requests += Line({ClockTextMs(r.time_ms), std::to_string(r.serial), r.option.first,
                      r.option.second});
  }
  return {{"journal-orders.csv", OrdersCsv(journal)},
          {"journal-order-events.csv", events},
          {"journal-fills.csv", fills},
          {"journal-quotes.csv", quotes},
          {"journal-quote-requests.csv", requests}};
}

}  // namespace report
}  // namespace sim
