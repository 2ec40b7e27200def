// The reader of tagged parameter texts: "<Tag>value</Tag>" pairs, as the
// gather process and the price and ratio modifiers receive them.
//
//   ParamTextReader reader(param->szPriceModifyParam.c_str());
//   reader.GetInt(&buyAmount, "BuyAmount");
//
// Reading rules, in order, from the start of the text:
//   - the next '<' opens a tag, which runs up to the next '>'; no '<', or
//     no '>' after it, ends the reading; an empty tag name ("<>") ends it;
//   - the value runs up to the first "</Tag>" after the opening tag; text
//     between elements is skipped, and elements inside a value stay part of
//     that value;
//   - a tag whose closing tag never follows is recorded with an empty value
//     and ends the reading (there is no sound place to go on from);
//   - a repeated tag replaces the earlier value;
//   - an element whose tag name is longer than kMaxTagLength or whose value
//     is longer than kMaxValueLength is skipped whole (a WARN record names
//     it) and the reading goes on after its closing tag; an earlier value of
//     the same tag is kept.
// Tags are compared byte by byte, case-sensitively.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMTEXTREADER_H_
#define STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMTEXTREADER_H_

#include <cstddef>
#include <string>
#include <vector>

class ParamTextReader {
 public:
  // Room for entries when the reader starts, and the step it grows by.
  static constexpr size_t kInitialCapacity = 32;
  static constexpr size_t kCapacityGrowth = 16;
  // Longest tag name and value that are stored, in bytes.
  static constexpr size_t kMaxTagLength = 99;
  static constexpr size_t kMaxValueLength = 511999;
  // GetInt and GetDouble convert at most this many leading bytes.
  static constexpr size_t kMaxNumberLength = 99;

  // Reads all pairs of `text` (a NUL-terminated text; null gives an empty
  // reader).
  explicit ParamTextReader(const char* text);
  ParamTextReader(const ParamTextReader&) = delete;
  ParamTextReader& operator=(const ParamTextReader&) = delete;

  // Returns 1 and sets *value to the tag's whole value when the tag is
  // present.  Otherwise prints "Get char* <tag> error" to standard output,
  // leaves *value untouched and returns 0.
  int GetText(const char* tag, std::string* value) const;
  // Returns 1 and sets *value to the leading number of the value's first
  // kMaxNumberLength bytes, read as atoi reads it but saturated at INT_MIN
  // and INT_MAX ("12abc" is 12, "99999999999" is INT_MAX), when the tag is
  // present.  Otherwise prints the GetText line and
  // "Get int <tag> error", leaves *value untouched and returns 0.
  int GetInt(int* value, const char* tag) const;
  // As GetInt, with atof and the line "Get double <tag> error".
  int GetDouble(double* value, const char* tag) const;
  // Sets *text to the first kMaxNumberLength bytes of the tag's value (what
  // GetInt and GetDouble convert) and returns true; false when the tag is
  // missing.  Prints nothing.
  bool PeekNumberText(const char* tag, std::string* text) const;

  // Number of stored pairs, and the room the entry array has.
  size_t Count() const { return entries_.size(); }
  size_t Capacity() const { return capacity_; }
  // Tag of the stored pair at `index` in sorted order.  REQUIRES: index <
  // Count().
  const std::string& TagAt(size_t index) const { return entries_[index].tag; }

 private:
  struct Entry {
    std::string tag;
    std::string value;
  };

  void Read(const char* text);
  // Stores the pair at its sorted place, replacing the value of an equal tag.
  void Store(const char* tag, size_t tagLength, const char* value, size_t valueLength);
  // The entry of `tag`, or null.
  const Entry* Find(const char* tag) const;
  // Copies at most kMaxNumberLength leading bytes of the tag's value into
  // `buffer` (kMaxNumberLength + 1 bytes, NUL-terminated) and returns true;
  // false (and the GetText line printed) when the tag is missing.
  bool GetNumberText(const char* tag, char* buffer) const;

  std::vector<Entry> entries_;
  size_t capacity_;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMTEXTREADER_H_
