/*
 * Turns the walk's calls into records. The header's names are gathered first and matched once
 * against kQuoteFields when the rows begin, so storing a value later is a plain index into store_.
 * Column must therefore have run for the whole header before Rows.
 */
#include "marketdata/QuoteRowSink.h"

#include <cstring>
#include <string>
#include <utility>

QuoteRowSink::QuoteRowSink(QuoteNodes* spare, QuoteMap* held) : spare_(spare), held_(held) {
  if (held_ != nullptr) next_held_ = held_->begin();
}

void QuoteRowSink::Column(char* name, std::uint32_t) { names_.push_back(name); }

void QuoteRowSink::Rows(std::uint32_t rows, std::size_t) {
  for (int i = 0; i < kQuoteFieldCount; ++i) {
    const int column = FindColumn(kQuoteFields[i].column);
    if (column >= 0) {
      store_[static_cast<std::size_t>(column)] = &kQuoteFields[i];
    } else {
      missing_.push_back(&kQuoteFields[i]);
    }
  }
  // A count the text cannot hold was refused before.
  const std::size_t held = held_ != nullptr ? held_->size() : 0;
  // Held records take the first rows, so 500 rows over 480 held reserve 20 nodes.
  if (rows > held) nodes_.reserve(rows - held);
}

int QuoteRowSink::FindColumn(const char* name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (std::strcmp(names_[i], name) == 0) return static_cast<int>(i);
  }
  return -1;
}

const char* QuoteRowSink::FirstRowValue(const char* name) const {
  const int column = FindColumn(name);
  if (column < 0) return nullptr;
  const std::size_t index = static_cast<std::size_t>(column);
  return index < first_values_.size() ? first_values_[index] : "";
}

QuoteMap::node_type QuoteRowSink::TakeNode() {
  if (spare_ != nullptr && !spare_->empty()) {
    QuoteMap::node_type node = std::move(spare_->back());
    spare_->pop_back();
    // Just the record is renewed: a spare node still carries its old key.
    Clear(&node.mapped());
    return node;
  }
  QuoteMap maker;
  maker.emplace(std::string(), QuoteRecord());
  return maker.extract(maker.begin());
}
