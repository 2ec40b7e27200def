// Cuts statement texts into single statements: the PL/SQL blocks that the
// trading system runs ("begin s1; s2; ... commit; end;") and batches of
// statements separated by ";".
#ifndef STANDINS_QRYDLL_STATEMENTSPLITTER_H_
#define STANDINS_QRYDLL_STATEMENTSPLITTER_H_

#include <string>
#include <vector>

#include "qrydll/OracleErrors.h"

namespace qrydll {

// True when the text's first word is "begin" (any case).
bool IsPlsqlBlock(const std::string& text);

// Splits "begin s1; ...; sN; commit; end;" (the last ";" optional) into
// s1 ... sN, each an insert, update or delete.  Any other block shape
// (no commit before end, other statements, nested blocks, text after end,
// an empty statement) fails with -900.
Outcome SplitPlsqlBlock(const std::string& text, std::vector<std::string>* statements);

// Splits "s1; s2; ..." (a last ";" optional, blanks ignored) into DML
// statements; anything else fails with -900.
Outcome SplitStatementBatch(const std::string& text, std::vector<std::string>* statements);

// True when the statement's first word is insert, update or delete.
bool IsDmlStatement(const std::string& statement);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_STATEMENTSPLITTER_H_
