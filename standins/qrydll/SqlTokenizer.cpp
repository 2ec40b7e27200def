/*
 * Scans SQL text once from left to right and cuts it into tokens that carry their byte range and
 * parenthesis depth. The depth is what lets MatchingClose and MatchingOpen pair parentheses with a
 * plain linear search. A failure ends the scan at once and may leave the tokens found so far in
 * the output.
 */
#include "qrydll/SqlTokenizer.h"

#include <cctype>
#include <cstring>

namespace qrydll {
namespace {

bool IsWordByte(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

bool IsSpaceByte(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

Outcome TokenizeSql(const std::string& sql, std::vector<SqlToken>* tokens) {
  tokens->clear();
  const std::size_t size = sql.size();
  std::size_t at = 0;
  int depth = 0;
  while (at < size) {
    const unsigned char c = static_cast<unsigned char>(sql[at]);
    if (IsSpaceByte(c)) {
      ++at;
      continue;
    }
    if (c == '-' && at + 1 < size && sql[at + 1] == '-') {
      while (at < size && sql[at] != '\n') ++at;
      continue;
    }
    if (c == '/' && at + 1 < size && sql[at + 1] == '*') {
      std::size_t close = sql.find("*/", at + 2);
      if (close == std::string::npos) return Outcome::Failure(kInvalidCharacter, "open comment");
      at = close + 2;
      continue;
    }
    // The depth is taken before "(" raises it, and ")" lowers it before storing its own. In "a(b)"
    // the depths are 0, 0, 1, 0, so both parentheses of a pair carry the same number.
    SqlToken token{TokenKind::kSymbol, at, at, depth, std::string()};
    if (c == '\'' || c == '"') {
      // Quotes inside are doubled.
      std::size_t i = at + 1;
      bool closed = false;
      while (i < size) {
        if (sql[i] == static_cast<char>(c)) {
          // A doubled quote stays inside the token, and the text keeps both: 'it''s' is one string
          // token of seven bytes.
          if (i + 1 < size && sql[i + 1] == static_cast<char>(c)) {
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        ++i;
      }
      if (!closed) return Outcome::Failure(kQuoteUnterminated);
      token.kind = c == '\'' ? TokenKind::kString : TokenKind::kQuotedName;
      token.end = i;
    } else if (std::isdigit(c) ||
               (c == '.' && at + 1 < size && std::isdigit(static_cast<unsigned char>(sql[at + 1])))) {
      std::size_t i = at;
      while (i < size && (std::isdigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) ++i;
      // The exponent is taken only when a digit follows: "1.5e+3" is one number, while "1e"
      // becomes the number "1" and the word "e". Digits are also word bytes, so this branch must
      // come before the word branch.
      if (i < size && (sql[i] == 'e' || sql[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < size && (sql[j] == '+' || sql[j] == '-')) ++j;
        if (j < size && std::isdigit(static_cast<unsigned char>(sql[j]))) {
          i = j;
          while (i < size && std::isdigit(static_cast<unsigned char>(sql[i]))) ++i;
        }
      }
      token.kind = TokenKind::kNumber;
      token.end = i;
    } else if (IsWordByte(c)) {
      std::size_t i = at;
      while (i < size && IsWordByte(static_cast<unsigned char>(sql[i]))) ++i;
      token.kind = TokenKind::kWord;
      token.end = i;
    } else {
      static const char* const kPairs[] = {"<=", ">=", "<>", "!=", "||", "=="};
      token.end = at + 1;
      for (const char* pair : kPairs) {
        // At the last byte compare sees one character only, which equals no pair, so no bounds
        // check is needed.
        if (sql.compare(at, 2, pair) == 0) {
          token.end = at + 2;
          break;
        }
      }
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
        if (depth < 0) return Outcome::Failure(kInvalidStatement, "unbalanced parentheses");
        token.depth = depth;
      }
    }
    token.text = sql.substr(token.begin, token.end - token.begin);
    tokens->push_back(token);
    at = token.end;
  }
  if (depth != 0) return Outcome::Failure(kInvalidStatement, "unbalanced parentheses");
  return Outcome::Success();
}

bool IsWord(const SqlToken& token, const char* lower_word) {
  if (token.kind != TokenKind::kWord || token.text.size() != std::strlen(lower_word)) {
    return false;
  }
  // Only the token is lowered; `lower_word` must already be in lower case.
  for (std::size_t i = 0; i < token.text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(token.text[i])) != lower_word[i]) return false;
  }
  return true;
}

bool IsSymbol(const SqlToken& token, const char* symbol) {
  return token.kind == TokenKind::kSymbol && token.text == symbol;
}

std::size_t MatchingClose(const std::vector<SqlToken>& tokens, std::size_t open) {
  if (open >= tokens.size() || !IsSymbol(tokens[open], "(")) return std::string::npos;
  for (std::size_t i = open + 1; i < tokens.size(); ++i) {
    // Tokens between a pair lie deeper, so the first ")" of equal depth is the partner.
    if (IsSymbol(tokens[i], ")") && tokens[i].depth == tokens[open].depth) return i;
  }
  return std::string::npos;
}

std::size_t MatchingOpen(const std::vector<SqlToken>& tokens, std::size_t close) {
  if (close >= tokens.size() || !IsSymbol(tokens[close], ")")) return std::string::npos;
  // Testing before the decrement lets the unsigned index reach 0 and stop there.
  for (std::size_t i = close; i-- > 0;) {
    if (IsSymbol(tokens[i], "(") && tokens[i].depth == tokens[close].depth) return i;
  }
  return std::string::npos;
}

}  // namespace qrydll
