// Splits statement text into tokens (words, quoted names, string literals,
// numbers, symbols), keeping each token's place in the text so that a
// rewrite can replace exact ranges and leave the rest byte for byte.
#ifndef STANDINS_QRYDLL_SQLTOKENIZER_H_
#define STANDINS_QRYDLL_SQLTOKENIZER_H_

#include <cstddef>
#include <string>
#include <vector>

#include "qrydll/OracleErrors.h"

namespace qrydll {

enum class TokenKind { kWord, kQuotedName, kString, kNumber, kSymbol };

struct SqlToken {
  TokenKind kind;
  std::size_t begin;  // offset in the text
  std::size_t end;    // one past the last byte
  int depth;          // parentheses open before the token ("(" and ")" count outside)
  std::string text;   // the token's bytes
};

// Tokenizes `sql`; blanks, tabs, line ends and comments are skipped.  Word
// bytes are letters, digits, "_", "$", "#" and every byte >= 0x80 (GBK).
// Symbols of two bytes: <= >= <> != || ==.  Fails with -1756 on an open
// string or quoted name, -911 on an open comment, -900 on unbalanced
// parentheses.
Outcome TokenizeSql(const std::string& sql, std::vector<SqlToken>* tokens);

// True when the token is the word `lower_word` in any letter case.
bool IsWord(const SqlToken& token, const char* lower_word);

// True when the token is the symbol `symbol`.
bool IsSymbol(const SqlToken& token, const char* symbol);

// Index of the ")" that closes the "(" at `open`, or npos.
std::size_t MatchingClose(const std::vector<SqlToken>& tokens, std::size_t open);

// Index of the "(" that the ")" at `close` closes, or npos.
std::size_t MatchingOpen(const std::vector<SqlToken>& tokens, std::size_t close);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_SQLTOKENIZER_H_
