/*
 * Turns an XML result document into columns and rows that are read through a one-based cursor.
 * LoadFromXml parses a private copy, and Decode copies the column descriptions and values out of
 * it, so nothing refers to the parsed tree afterwards. The value bytes lie end to end in values_;
 * spans_ holds the offset and length of each value, and rowStarts_ the range of spans of each row.
 * Field lookups fill the single field_, so a later lookup overwrites the result of an earlier one.
 */
#include "recordset/RecordSet.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include <rapidxml/rapidxml.hpp>

#include "common/ResultCodes.h"
#include "textread/LeadingInteger.h"
#include "textread/XmlNesting.h"

namespace {

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

const char kMetadataName[] = "METADATA";
const char kRowdataName[] = "ROWDATA";
const char kColumnNameAttribute[] = "attrname";
const char kColumnTypeAttribute[] = "fieldtype";
const char kColumnWidthAttribute[] = "WIDTH";

const char kByteOrderMark[] = "\xEF\xBB\xBF";
const size_t kByteOrderMarkLength = 3;

const char kNoDocument[] = "no result document";
const char kNoRootElement[] = "no root element";
const char kTooDeep[] = "document nested too deeply";
const char kOutOfMemory[] = "out of memory";
const char kAtOffset[] = " at offset ";

template <size_t N>
bool NameIs(const XmlAttribute* attribute, const char (&name)[N]) {
  // N counts the literal's terminating NUL, hence N - 1. Comparing sizes first keeps memcmp inside
  // a shorter name.
  return attribute->name_size() == N - 1 && std::memcmp(attribute->name(), name, N - 1) == 0;
}

const XmlNode* FirstElement(const XmlNode* parent) {
  for (const XmlNode* node = parent->first_node(); node != nullptr; node = node->next_sibling()) {
    // Text between elements forms data nodes, which are passed over here.
    if (node->type() == rapidxml::node_element) return node;
  }
  return nullptr;
}

const XmlNode* NextElement(const XmlNode* node) {
  for (node = node->next_sibling(); node != nullptr; node = node->next_sibling()) {
    if (node->type() == rapidxml::node_element) return node;
  }
  return nullptr;
}

// The first child element of `parent` named exactly `name`.
const XmlNode* ChildElement(const XmlNode* parent, const char* name) {
  const size_t length = std::strlen(name);
  for (const XmlNode* node = FirstElement(parent); node != nullptr; node = NextElement(node)) {
    if (node->name_size() == length && std::memcmp(node->name(), name, length) == 0) return node;
  }
  return nullptr;
}

// The leading integer (LeadingInteger: atoi's reading, saturated) of a
// value that is not necessarily NUL-terminated where it ends.
int AtoiOf(const XmlAttribute* attribute) {
  return LeadingInteger(std::string(attribute->value(), attribute->value_size()).c_str());
}

bool SameIgnoringCase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    // toupper is undefined for negative values other than EOF, which bytes above 0x7F become where
    // char is signed; hence the casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

CRecordSet::CRecordSet() : rowStarts_(1, 0), rowCount_(0), cursor_(0) {}

// Leaves lastError_ alone, so Fail can clear first and then store its reason. rowStarts_ keeps its
// leading 0, which Decode relies on when it appends the end of each row.
void CRecordSet::Clear() {
  columns_.clear();
  values_.clear();
  spans_.clear();
  rowStarts_.assign(1, 0);
  rowCount_ = 0;
  cursor_ = 0;
  field_.column = nullptr;
  field_.value.clear();
}

int CRecordSet::Fail(const std::string& reason) {
  Clear();
  lastError_ = reason;
  return kResultFailed;
}

int CRecordSet::LoadFromXml(const char* text) {
  Clear();
  lastError_.clear();
  if (text == nullptr) return Fail(kNoDocument);

  try {
    size_t length = std::strlen(text);
    size_t skipped = 0;
    if (length >= kByteOrderMarkLength && std::memcmp(text, kByteOrderMark, kByteOrderMarkLength) == 0) {
      skipped = kByteOrderMarkLength;
      length -= skipped;
    }
    // Must come before the parse: RapidXML descends into child elements by recursion, so a very
    // deep document could exhaust the stack.
    if (!XmlNestingWithin(text + skipped, length, kMaxDocumentDepth)) return Fail(kTooDeep);

    // RapidXML parses in place: work on a private copy.  The document is
    // held on the heap because of its large built-in memory pool.
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), text + skipped, length);
    copy[length] = '\0';
    std::unique_ptr<rapidxml::xml_document<char>> document(new rapidxml::xml_document<char>());
    try {
      document->parse<rapidxml::parse_default>(copy.get());
    } catch (const rapidxml::parse_error& error) {
      const char* where = error.where<char>();
      // The position points into the copy, which lacks the byte order mark. Adding `skipped` gives
      // the offset in the caller's text: 10 in the copy is reported as 13 when a mark was skipped.
      const size_t offset = where != nullptr ? static_cast<size_t>(where - copy.get()) + skipped : 0;
      return Fail(std::string(error.what()) + kAtOffset + std::to_string(offset));
    }
    const XmlNode* root = FirstElement(document.get());
    if (root == nullptr) return Fail(kNoRootElement);
    Decode(root);
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemory);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  // Set even when there are no rows; IsValidRow is then false because 1 exceeds a rowCount_ of 0.
  cursor_ = 1;
  return kResultOk;
}

void CRecordSet::Decode(const XmlNode* root) {
  const XmlNode* metadata = ChildElement(root, kMetadataName);
  if (metadata != nullptr) {
    for (const XmlNode* node = FirstElement(metadata); node != nullptr; node = NextElement(node)) {
      RecordColumn column;
      for (const XmlAttribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute()) {
        if (NameIs(a, kColumnNameAttribute)) {
          column.name.assign(a->value(), a->value_size());
        } else if (NameIs(a, kColumnTypeAttribute)) {
          column.type = AtoiOf(a);
        } else if (NameIs(a, kColumnWidthAttribute)) {
          column.width = AtoiOf(a);
        }
      }
      // Added even when no attribute was recognised, because values are matched to columns by
      // position and a skipped column would shift the later ones.
      columns_.push_back(std::move(column));
    }
  }

  const XmlNode* rowdata = ChildElement(root, kRowdataName);
  if (rowdata == nullptr) return;
  const size_t columnCount = columns_.size();

  // Size everything first so that each value is copied once, into one
  // buffer, without reallocation.
  size_t rows = 0;
  size_t valueCount = 0;
  size_t valueBytes = 0;
  for (const XmlNode* row = FirstElement(rowdata); row != nullptr; row = NextElement(row)) {
    ++rows;
    size_t position = 0;
    // Attribute names in a row are not looked at; those beyond the last column are ignored. The
    // copying loop below must stop at the same point, or it would overrun the sizes counted here.
    for (const XmlAttribute* a = row->first_attribute(); a != nullptr && position < columnCount;
         a = a->next_attribute(), ++position) {
      ++valueCount;
      valueBytes += a->value_size();
    }
  }
  values_.resize(valueBytes);
  spans_.resize(valueCount);
  rowStarts_.reserve(rows + 1);

  char* const out = &values_[0];
  size_t offset = 0;
  size_t span = 0;
  for (const XmlNode* row = FirstElement(rowdata); row != nullptr; row = NextElement(row)) {
    size_t position = 0;
    for (const XmlAttribute* a = row->first_attribute(); a != nullptr && position < columnCount;
         a = a->next_attribute(), ++position) {
      const size_t length = a->value_size();
      spans_[span++] = ValueSpan{offset, length};
      std::memcpy(out + offset, a->value(), length);
      offset += length;
    }
    // Stores the end of this row, which is also the start of the next. Rows with 2 and 3 values
    // give rowStarts_ {0, 2, 5}.
    rowStarts_.push_back(span);
  }
  rowCount_ = static_cast<unsigned>(rows);
}

bool CRecordSet::IsValidRow() const { return cursor_ >= 1 && cursor_ <= rowCount_; }

void CRecordSet::Next() {
  // Stops one past the last row, so further calls at the end change nothing.
  if (cursor_ <= rowCount_) ++cursor_;
}

int CRecordSet::FindColumn(const char* name) const {
  if (name == nullptr) return -1;
  const size_t length = std::strlen(name);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const std::string& candidate = columns_[i].name;
    // With duplicate names the first column wins.
    if (candidate.size() == length && SameIgnoringCase(candidate.data(), name, length)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const RecordField* CRecordSet::FieldByIndex(int index) {
  if (!IsValidRow() || index < 0 || static_cast<size_t>(index) >= columns_.size()) return nullptr;
  const size_t row = cursor_ - 1;
  const size_t first = rowStarts_[row];
  const size_t given = rowStarts_[row + 1] - first;
  field_.column = &columns_[static_cast<size_t>(index)];
  // A row may give fewer values than there are columns. With rowStarts_ {0, 2, 5}, row 1 has
  // `given` 2, so index 2 yields an empty value with its column set, not nullptr.
  if (static_cast<size_t>(index) < given) {
    const ValueSpan& span = spans_[first + static_cast<size_t>(index)];
    field_.value.assign(values_, span.offset, span.length);
  } else {
    field_.value.clear();
  }
  return &field_;
}

const RecordField* CRecordSet::FieldByName(const char* name) {
  if (!IsValidRow()) return nullptr;
  // An unknown or null name gives -1, which FieldByIndex turns into nullptr.
  return FieldByIndex(FindColumn(name));
}

std::string CRecordSet::AsString(const RecordField* field) {
  // Accepting null lets a lookup be passed straight in; a missing field then reads the same as an
  // empty one.
  return field != nullptr ? field->value : std::string();
}

int CRecordSet::AsInt(const RecordField* field) {
  return field != nullptr ? LeadingInteger(field->value.c_str()) : 0;
}

double CRecordSet::AsDouble(const RecordField* field) {
  // atof gives 0.0 for text without a leading number, so the result alone does not tell a missing
  // field from a zero.
  return field != nullptr ? std::atof(field->value.c_str()) : 0.0;
}
