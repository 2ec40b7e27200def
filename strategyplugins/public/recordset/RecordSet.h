// The decoded result of a SELECT: the result document of the query library
// turned into columns and rows, walked with a 1-based row cursor.
//
//   CRecordSet rs;
//   if (rs.LoadFromXml(document) == kResultOk)
//     for (; rs.IsValidRow(); rs.Next())
//       code = CRecordSet::AsString(rs.FieldByName("vc_inter_code"));
//
// Document layout (GBK text, never converted; a UTF-8 byte-order mark is
// skipped):
//   <root>
//     <METADATA><c attrname="name" fieldtype="1" WIDTH="20"/>...</METADATA>
//     <ROWDATA><r v0="..." v1="..."/>...</ROWDATA>
//   </root>
// Columns come from the children of the first METADATA, rows from the
// children of the first ROWDATA; a row's values go to the columns by
// position, whatever the attributes are called.  The five standard entity
// references are decoded in values; a numeric character reference ("&#20013;")
// becomes its UTF-8 bytes, as RapidXML writes it, not GBK.
//
// Query runs a statement through the database client; it is defined with the
// client (dbclient/RecordSetQuery.cpp), so a caller of Query links
// vexa_dbclient.
#ifndef STRATEGYPLUGINS_PUBLIC_RECORDSET_RECORDSET_H_
#define STRATEGYPLUGINS_PUBLIC_RECORDSET_RECORDSET_H_

#include <cstddef>
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch>
class xml_node;
}  // namespace rapidxml

// One column of a result.
struct RecordColumn {
  std::string name;  // "attrname"; empty when the document gives none
  int type = 0;      // atoi of "fieldtype", as the query library sets it
  int width = 0;     // atoi of "WIDTH"
};

// A column of the current row, as handed out by FieldByIndex/FieldByName.
struct RecordField {
  const RecordColumn* column = nullptr;
  std::string value;
};

class CRecordSet {
 public:
  // Deepest element nesting a document may have; a deeper one is rejected
  // before parsing, so that the parser's recursion stays bounded.
  static constexpr int kMaxDocumentDepth = 128;

  // No columns, no rows, cursor 0.
  CRecordSet();
  CRecordSet(const CRecordSet&) = delete;
  CRecordSet& operator=(const CRecordSet&) = delete;

  // Runs the SELECT `statement` through the process-wide database client
  // and decodes its result.  Returns kResultOk with the set loaded.  A failed
  // fetch returns kResultFailed and leaves the set as it was; a document that
  // does not decode returns kResultFailed with the set empty (cursor 0).
  int Query(const char* statement);

  // Replaces the whole content with the decoded document `text`
  // (NUL-terminated).  Returns kResultOk with the cursor at 1 (also when
  // METADATA or ROWDATA is missing).  A null text, a text that is not
  // well-formed, one without a root element or one nested deeper than
  // kMaxDocumentDepth gives kResultFailed, an empty set with cursor 0, and
  // the reason in LastError().  Never throws.
  int LoadFromXml(const char* text);

  // Removes all columns and rows; cursor 0.
  void Clear();

  // Why the last LoadFromXml failed ("expected >" and the byte offset); empty
  // after a successful one.
  const std::string& LastError() const { return lastError_; }

  // Number of rows and columns.
  unsigned RowCount() const { return rowCount_; }
  size_t ColumnCount() const { return columns_.size(); }
  // Column `index`.  REQUIRES: index < ColumnCount().
  const RecordColumn& Column(size_t index) const { return columns_[index]; }

  // The 1-based number of the current row; 0 when nothing is loaded.
  unsigned Cursor() const { return cursor_; }
  // True when 1 <= cursor <= RowCount().
  bool IsValidRow() const;
  // Moves to the next row unless the cursor is already past the last one.
  void Next();

  // Index of the first column whose name equals `name` when both are taken
  // to upper case byte by byte (C toupper); -1 when none or name is null.
  int FindColumn(const char* name) const;

  // The current field set to column `index` of the current row; null when
  // no row is current or index is not a column (negative included).  The
  // field stays valid until the next field access on this set.
  const RecordField* FieldByIndex(int index);
  // FieldByIndex(FindColumn(name)); null when no row is current.
  const RecordField* FieldByName(const char* name);

  // The field's value, "" when field is null.
  static std::string AsString(const RecordField* field);
  // The value's leading integer, read as atoi reads it but saturated at
  // the int range (textread/LeadingInteger.h); 0 when field is null.
  static int AsInt(const RecordField* field);
  // atof of the value; 0.0 when field is null.
  static double AsDouble(const RecordField* field);

 private:
  // Where one value lies in values_.
  struct ValueSpan {
    size_t offset;
    size_t length;
  };

  // Fills columns and rows from the root element of a parsed document.
  void Decode(const rapidxml::xml_node<char>* root);
  // Empties the set, keeps `reason` in lastError_, returns kResultFailed.
  int Fail(const std::string& reason);

  std::vector<RecordColumn> columns_;
  // All values, one after another.  A row keeps the spans of the values it
  // gave (at most one per column); a column beyond those reads as "".
  std::string values_;
  std::vector<ValueSpan> spans_;
  std::vector<size_t> rowStarts_;  // rowCount_ + 1 entries into spans_
  unsigned rowCount_;
  unsigned cursor_;
  RecordField field_;
  std::string lastError_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_RECORDSET_RECORDSET_H_
