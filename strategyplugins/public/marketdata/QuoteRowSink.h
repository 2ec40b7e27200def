// Builds the QuoteRecords of a reply of "HQTRAN_BATCH" while the walk of
// service/PackedTextScan.h checks it: each value goes straight into the
// field of its column (found once, when the header is through), so that a
// reply of thousands of rows is decoded in one pass without a list of its
// values.  Nothing is stored under a code here: the reply may still be
// refused further on.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEROWSINK_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEROWSINK_H_

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "marketdata/QuoteFields.h"
#include "marketdata/QuoteRecord.h"
#include "marketdata/QuoteReplyReader.h"

class QuoteRowSink {
 public:
  // Records are built in nodes taken from `*spare` while it has any (may be
  // null), else in new nodes.  With `held`, the first rows are built in the
  // records `*held` holds instead, one row per record in the map's order,
  // over what they held; their codes stay as they are.
  QuoteRowSink(QuoteNodes* spare, QuoteMap* held);
  QuoteRowSink(const QuoteRowSink&) = delete;
  QuoteRowSink& operator=(const QuoteRowSink&) = delete;

  // The walk's calls.
  void Column(char* name, std::uint32_t length);
  void Rows(std::uint32_t rows, std::size_t most_values);
  void Row(std::uint32_t fields) {
    static_cast<void>(fields);
    first_row_ = rows_ == 0;
    ++rows_;
    if (held_ != nullptr && next_held_ != held_->end()) {
      record_ = &next_held_->second;
      Clear(record_);
      ++next_held_;
      ++held_rows_;
    } else {
      nodes_.push_back(TakeNode());
      record_ = &nodes_.back().mapped();
    }
  }
  QUOTE_VALUES_INLINE void Value(std::uint32_t field, char* value, std::uint32_t length) {
    if (first_row_) first_values_.push_back(value);
    const QuoteField* const quote_field = store_[field];
    if (quote_field != nullptr && value[0] != '\0') {
      StoreQuoteValue(*quote_field, value, length, record_);
    }
  }

  // The value of the column `name` in the first row: "" when the row is
  // shorter, null when there is no such column.
  const char* FirstRowValue(const char* name) const;

  // The rows seen; of them the first held_rows() are in the held records.
  std::size_t rows() const { return rows_; }
  std::size_t held_rows() const { return held_rows_; }
  // The records of the other rows, in order.
  std::vector<QuoteMap::node_type>& nodes() { return nodes_; }
  // The quote fields whose column the reply lacks, in reading order
  // (known once the rows began).
  const std::vector<const QuoteField*>& missing() const { return missing_; }

 private:
  // A count byte holds at most 254, so a row has at most that many fields
  // and a reply that many columns.
  static constexpr std::size_t kFieldSlots = 255;

  // Makes `*record` a new record (all zeros and empty texts) in its place,
  // without a new one to copy from.
  static void Clear(QuoteRecord* record) {
    record->~QuoteRecord();
    new (record) QuoteRecord();
  }
  // The index of the first column named exactly `name`, or -1.
  int FindColumn(const char* name) const;
  // A node with a new record: one of `*spare_` or a new one.
  QuoteMap::node_type TakeNode();

  QuoteNodes* spare_;
  QuoteMap* held_;
  QuoteMap::iterator next_held_;
  std::vector<const char*> names_;
  // Per column: the quote field it fills, or null (also for the fields of
  // a row beyond the column list).
  const QuoteField* store_[kFieldSlots] = {};
  std::vector<const QuoteField*> missing_;
  std::vector<QuoteMap::node_type> nodes_;
  QuoteRecord* record_ = nullptr;
  std::size_t rows_ = 0;
  std::size_t held_rows_ = 0;
  bool first_row_ = false;
  std::vector<const char*> first_values_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEROWSINK_H_
