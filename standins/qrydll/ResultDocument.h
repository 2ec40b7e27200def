// The result document of a query, the text that fetchSql answers with:
//
//   <?xml version="1.0" encoding="GBK"?>
//   <DATAPACKET Version="2.0">
//    <METADATA><FIELD attrname="VC_INTER_CODE" fieldtype="1" WIDTH="32"/>...</METADATA>
//    <ROWDATA><ROW c0="10001" c1=""/>...</ROWDATA>
//   </DATAPACKET>
//
// One FIELD per column, in column order: attrname is the column name in
// upper case (as Oracle names unquoted columns); fieldtype is Oracle's type
// code: 1 VARCHAR2, 2 NUMBER, 96 CHAR, 23 RAW; WIDTH is the declared length
// of a text column (the longest value when nothing is declared, at least 1)
// and 22 for NUMBER.  One ROW per row with one attribute per column, named
// c0, c1 ... in column order (readers go by position).  Values: integers in
// decimal, doubles in their shortest exact decimal form, never an exponent;
// texts byte for byte (GBK); blobs in upper-case hexadecimal; NULL as an
// empty value.  Every value is escaped: & < > " ' and control characters.
#ifndef STANDINS_QRYDLL_RESULTDOCUMENT_H_
#define STANDINS_QRYDLL_RESULTDOCUMENT_H_

#include <string>

#include "qrydll/OracleErrors.h"

struct sqlite3_stmt;

namespace qrydll {

constexpr int kFieldTypeVarchar = 1;
constexpr int kFieldTypeNumber = 2;
constexpr int kFieldTypeRaw = 23;
constexpr int kFieldTypeChar = 96;
constexpr int kNumberWidth = 22;

// Steps `statement` to its end (at most `max_rows` rows when > 0) and
// writes the document.  A failing step gives its mapped error.
Outcome WriteResultDocument(sqlite3_stmt* statement, int max_rows, std::string* document);

// Appends `value` escaped for an XML attribute.
void AppendEscaped(const std::string& value, std::string* out);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_RESULTDOCUMENT_H_
