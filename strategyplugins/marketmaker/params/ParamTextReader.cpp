/*
 * Parses a tagged text once, in the constructor, into an array sorted by tag, which the getters
 * then search by bisection. Store and Find must order tags by the same strcmp comparison, or
 * stored tags would no longer be found. Nothing changes the array after construction, so the entry
 * pointers Find returns stay valid as long as the reader lives.
 */
#include "params/ParamTextReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textread/LeadingInteger.h"
#include "log/Logging.h"

namespace {

const char kMissingTextLine[] = "Get char* %s error\n";
const char kMissingIntLine[] = "Get int %s error\n";
const char kMissingDoubleLine[] = "Get double %s error\n";
const char kTagTooLong[] = "参数标签名过长，已忽略该参数，标签长度：";
const char kValueTooLong[] = "参数值过长，已忽略该参数：";
const char kValueLengthIs[] = "，值长度：";

// printf with a null tag would be undefined.
const char* Printable(const char* tag) { return tag != nullptr ? tag : ""; }

}  // namespace

// The room is reserved before Read because Store compares the entry count with capacity_ to decide
// when to grow.
ParamTextReader::ParamTextReader(const char* text) : capacity_(kInitialCapacity) {
  entries_.reserve(capacity_);
  if (text != nullptr) Read(text);
}

void ParamTextReader::Read(const char* text) {
  const char* rest = text;
  while (*rest != '\0') {
    const char* open = std::strchr(rest, '<');
    if (open == nullptr) return;
    const char* tag = open + 1;
    const char* tagEnd = std::strchr(tag, '>');
    if (tagEnd == nullptr) return;
    const size_t tagLength = static_cast<size_t>(tagEnd - tag);
    if (tagLength == 0) return;

    std::string closing;
    closing.reserve(tagLength + 3);
    closing.append("</").append(tag, tagLength).append(">");
    const char* value = tagEnd + 1;
    // The search needs the exact tag name, so "<A><B>1</B></A>" stores only A, with the value
    // "<B>1</B>".
    const char* valueEnd = std::strstr(value, closing.c_str());

    // The length is tested only after the closing tag has been looked for, since skipping the
    // element needs to know where it ends.
    if (tagLength > kMaxTagLength) {
      LOG_WARN << kTagTooLong << static_cast<unsigned long long>(tagLength);
      if (valueEnd == nullptr) return;
      rest = valueEnd + closing.size();
      continue;
    }
    if (valueEnd == nullptr) {
      // An unclosed repeat of an earlier tag therefore replaces that tag's value with an empty
      // one.
      Store(tag, tagLength, value, 0);
      return;
    }
    const size_t valueLength = static_cast<size_t>(valueEnd - value);
    if (valueLength > kMaxValueLength) {
      LOG_WARN << kValueTooLong << std::string(tag, tagLength) << kValueLengthIs
               << static_cast<unsigned long long>(valueLength);
    } else {
      Store(tag, tagLength, value, valueLength);
    }
    rest = valueEnd + closing.size();
  }
}

void ParamTextReader::Store(const char* tag, size_t tagLength, const char* value,
                            size_t valueLength) {
  std::string key(tag, tagLength);
  // Finds the first entry not below the key: either the equal tag, or the place where inserting
  // keeps the order.
  auto place = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const Entry& entry, const std::string& k) { return std::strcmp(entry.tag.c_str(), k.c_str()) < 0; });
  if (place != entries_.end() && place->tag == key) {
    place->value.assign(value, valueLength);
    return;
  }
  if (entries_.size() == capacity_) {
    // Reserving may move the array and invalidate the iterator, so the place is kept as an index
    // across it. The 33rd distinct tag raises the room from 32 to 48.
    const size_t index = static_cast<size_t>(place - entries_.begin());
    capacity_ += kCapacityGrowth;
    entries_.reserve(capacity_);
    place = entries_.begin() + static_cast<std::ptrdiff_t>(index);
  }
  entries_.insert(place, Entry{std::move(key), std::string(value, valueLength)});
}

const ParamTextReader::Entry* ParamTextReader::Find(const char* tag) const {
  if (tag == nullptr) return nullptr;
  // The tag, if present, lies in the half-open range from low to high; an empty range means it is
  // missing.
  size_t low = 0;
  size_t high = entries_.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = std::strcmp(entries_[middle].tag.c_str(), tag);
    if (order == 0) return &entries_[middle];
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

int ParamTextReader::GetText(const char* tag, std::string* value) const {
  const Entry* entry = Find(tag);
  if (entry == nullptr) {
    std::printf(kMissingTextLine, Printable(tag));
    return 0;
  }
  if (value != nullptr) *value = entry->value;
  return 1;
}

bool ParamTextReader::GetNumberText(const char* tag, char* buffer) const {
  const Entry* entry = Find(tag);
  if (entry == nullptr) {
    std::printf(kMissingTextLine, Printable(tag));
    return false;
  }
  // Cutting at 99 bytes leaves the last of the buffer's 100 bytes for the NUL.
  const size_t length = std::min(entry->value.size(), kMaxNumberLength);
  std::memcpy(buffer, entry->value.data(), length);
  buffer[length] = '\0';
  return true;
}

// Stays silent on a missing tag, so the range check can probe for optional tags without printing
// error lines.
bool ParamTextReader::PeekNumberText(const char* tag, std::string* text) const {
  const Entry* entry = Find(tag);
  if (entry == nullptr) return false;
  if (text != nullptr) *text = entry->value.substr(0, kMaxNumberLength);
  return true;
}

int ParamTextReader::GetInt(int* value, const char* tag) const {
  char buffer[kMaxNumberLength + 1] = {};
  if (!GetNumberText(tag, buffer)) {
    std::printf(kMissingIntLine, Printable(tag));
    return 0;
  }
  if (value != nullptr) *value = LeadingInteger(buffer);
  return 1;
}

int ParamTextReader::GetDouble(double* value, const char* tag) const {
  char buffer[kMaxNumberLength + 1] = {};
  if (!GetNumberText(tag, buffer)) {
    std::printf(kMissingDoubleLine, Printable(tag));
    return 0;
  }
  // Text without a leading number yields 0.0 and still returns 1; only a missing tag returns 0.
  if (value != nullptr) *value = std::atof(buffer);
  return 1;
}
