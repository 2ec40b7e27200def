/*
 * Turns a compiled SQLite query into the XML text that a fetch returns, stepping the statement
 * itself. Column names and declared types are read first, then the rows are written to a separate
 * string while the values fill in types and widths that no declaration gave. Only then is the
 * metadata written, as it stands before the rows in the document but depends on them. The output
 * string is assigned at the very end, so a failing step leaves it unchanged.
 */
#include "qrydll/ResultDocument.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "qrydll/NumberText.h"

namespace qrydll {
namespace {

// What is known of one column so far. It starts from the declaration and is completed row by row;
// declared_width set to true stops the width from growing with the values.
struct ColumnDescription {
  std::string name;
  int type = 0;       // 0 until known
  int width = 0;
  bool declared_width = false;
};

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The type and length of a declared column type such as "VARCHAR2(32)".
void ReadDeclaredType(const char* declared, ColumnDescription* column) {
  // SQLite gives no declared type for an expression such as count(*); the column then stays at
  // type 0 until a value settles it.
  if (declared == nullptr) return;
  const std::string type = UpperAscii(declared);
  if (type.find("CHAR") != std::string::npos || type.find("TEXT") != std::string::npos ||
      type.find("CLOB") != std::string::npos) {
    // Only a type that begins with CHAR is fixed-length: "CHAR(8)" gives 96 with width 8, while
    // "VARCHAR2(32)" gives 1 with width 32.
    column->type = type.compare(0, 4, "CHAR") == 0 ? kFieldTypeChar : kFieldTypeVarchar;
    std::size_t open = type.find('(');
    if (open != std::string::npos) {
      // atoi stops at the first non-digit, so "32)" and "32 BYTE)" both give 32. A length that is
      // not a number gives 0 and leaves the width to the values.
      int width = std::atoi(type.c_str() + open + 1);
      if (width > 0) {
        column->width = width;
        column->declared_width = true;
      }
    }
  } else if (type.find("INT") != std::string::npos || type.find("NUM") != std::string::npos ||
             type.find("REAL") != std::string::npos || type.find("DOUB") != std::string::npos ||
             type.find("FLOA") != std::string::npos || type.find("DEC") != std::string::npos) {
    column->type = kFieldTypeNumber;
    column->width = kNumberWidth;
    column->declared_width = true;
  } else if (type.find("BLOB") != std::string::npos || type.find("RAW") != std::string::npos) {
    column->type = kFieldTypeRaw;
  }
}

// Each value is read by the accessor of its own storage class, so the format follows what is
// stored and not what the column declares. NULL falls to the default and becomes an empty text.
std::string ValueText(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return IntegerText(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
      return ShortestDecimalText(sqlite3_column_double(statement, index));
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(statement, index);
      // The size is asked for after the text, so that it counts the bytes of the form just
      // returned; using it keeps a text with an embedded NUL whole.
      int size = sqlite3_column_bytes(statement, index);
      return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                  : std::string();
    }
    case SQLITE_BLOB: {
      static const char kDigits[] = "0123456789ABCDEF";
      const unsigned char* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, index));
      int size = sqlite3_column_bytes(statement, index);
      std::string hex;
      // SQLite returns a null pointer for a blob of length zero, which gives an empty text here. A
      // byte 0x1F becomes "1F", so the text has twice the blob's length.
      for (int i = 0; bytes != nullptr && i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0f];
      }
      return hex;
    }
    default:
      return std::string();
  }
}

// NULL gives 0, which leaves the column open for a later row to decide.
int TypeOfValue(int storage_class) {
  switch (storage_class) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return kFieldTypeNumber;
    case SQLITE_BLOB: return kFieldTypeRaw;
    case SQLITE_TEXT: return kFieldTypeVarchar;
    default: return 0;
  }
}

}  // namespace

// Working byte by byte does not split GBK characters: their second byte starts at 0x40, above the
// five escaped marks, and is not 0x7F. A line feed becomes "&#10;", which also keeps an XML reader
// from turning it into a space.
void AppendEscaped(const std::string& value, std::string* out) {
  for (char c : value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      case '"': *out += "&quot;"; break;
      case '\'': *out += "&apos;"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          *out += "&#" + std::to_string(byte) + ";";
        } else {
          *out += c;
        }
    }
  }
}

Outcome WriteResultDocument(sqlite3_stmt* statement, int max_rows, std::string* document) {
  const int column_count = sqlite3_column_count(statement);
  std::vector<ColumnDescription> columns(static_cast<std::size_t>(column_count));
  for (int i = 0; i < column_count; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    columns[i].name = UpperAscii(name ? name : "");
    // Bare sysdate and sf_init_date got parentheses only for SQLite's sake.
    if (columns[i].name == "SYSDATE()" || columns[i].name == "SF_INIT_DATE()") {
      columns[i].name.resize(columns[i].name.size() - 2);
    }
    ReadDeclaredType(sqlite3_column_decltype(statement, i), &columns[i]);
  }
  std::string rows;
  int row_count = 0;
  for (;;) {
    // The limit is tested before the step, so with max_rows 2 the third row is not even computed.
    // The statement may then be left mid-way, and the caller finalizes it.
    if (max_rows > 0 && row_count >= max_rows) break;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      sqlite3* db = sqlite3_db_handle(statement);
      std::string detail = sqlite3_errmsg(db);
      // Rows gathered before the failure are dropped; the caller gets the error and no partial
      // document.
      return Outcome::Failure(OracleCodeForSqlite(sqlite3_extended_errcode(db), detail), detail);
    }
    ++row_count;
    rows += "<ROW";
    for (int i = 0; i < column_count; ++i) {
      ColumnDescription& column = columns[i];
      const std::string value = ValueText(statement, i);
      // The first value that is not NULL fixes the type of an undeclared column, and later rows do
      // not change it.
      if (column.type == 0) column.type = TypeOfValue(sqlite3_column_type(statement, i));
      if (!column.declared_width && static_cast<int>(value.size()) > column.width) {
        column.width = static_cast<int>(value.size());
      }
      rows += " c" + std::to_string(i) + "=\"";
      AppendEscaped(value, &rows);
      rows += '"';
    }
    rows += "/>";
  }
  std::string text = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<DATAPACKET Version=\"2.0\"><METADATA>";
  for (const ColumnDescription& column : columns) {
    // A column with no declaration and nothing but NULLs, or no rows, is written as VARCHAR2 with
    // width 1.
    const int type = column.type == 0 ? kFieldTypeVarchar : column.type;
    int width = column.width;
    // An inferred number gets the fixed width: a count of 10001 was tracked as 5 characters but is
    // written as 22.
    if (type == kFieldTypeNumber && !column.declared_width) width = kNumberWidth;
    if (width < 1) width = 1;
    text += "<FIELD attrname=\"";
    AppendEscaped(column.name, &text);
    text += "\" fieldtype=\"" + std::to_string(type) + "\" WIDTH=\"" + std::to_string(width) + "\"/>";
  }
  text += "</METADATA><ROWDATA>";
  text += rows;
  text += "</ROWDATA></DATAPACKET>";
  *document = std::move(text);
  return Outcome::Success();
}

}  // namespace qrydll
