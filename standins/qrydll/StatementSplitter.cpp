/*
 * Turns a begin ... end block or a semicolon-separated batch into a list of trimmed insert, update
 * and delete statements. Both splitters cut the text with the tokenizer's help, so a semicolon in
 * a literal or comment does not cut, and then judge each piece by its leading word. Tokenizer
 * errors are passed on as they are, and the output list is written only on success.
 */
#include "qrydll/StatementSplitter.h"

#include "qrydll/DialectRewriter.h"
#include "qrydll/SqlTokenizer.h"

namespace qrydll {
namespace {

// Cuts at every ";" outside strings, quoted names and parentheses.
Outcome CutAtSemicolons(const std::string& text, std::vector<std::string>* pieces,
                        bool* ends_with_semicolon) {
  std::vector<SqlToken> tokens;
  Outcome tokenized = TokenizeSql(text, &tokens);
  if (!tokenized.ok()) return tokenized;
  pieces->clear();
  std::size_t start = 0;
  *ends_with_semicolon = false;
  // The flag follows the last token, not the last byte, so blanks or a comment after the final ";"
  // leave it true.
  for (const SqlToken& token : tokens) {
    if (IsSymbol(token, ";") && token.depth == 0) {
      pieces->push_back(text.substr(start, token.begin - start));
      start = token.end;
      *ends_with_semicolon = true;
    } else {
      *ends_with_semicolon = false;
    }
  }
  // The rest is added even when empty, so there is one more piece than cuts: "a; b;" gives "a", "
  // b" and "".
  pieces->push_back(text.substr(start));
  return Outcome::Success();
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Tokens are counted, so blanks and comments around the word do not matter.
bool IsSingleWord(const std::string& text, const char* word) {
  std::vector<SqlToken> tokens;
  return TokenizeSql(text, &tokens).ok() && tokens.size() == 1 && IsWord(tokens[0], word);
}

}  // namespace

bool IsPlsqlBlock(const std::string& text) { return LeadingWord(text) == "begin"; }

bool IsDmlStatement(const std::string& statement) {
  const std::string word = LeadingWord(statement);
  return word == "insert" || word == "update" || word == "delete";
}

Outcome SplitPlsqlBlock(const std::string& text, std::vector<std::string>* statements) {
  const Outcome shape = Outcome::Failure(
      kInvalidStatement, "a block must read: begin statement; ... commit; end;");
  std::vector<SqlToken> tokens;
  Outcome tokenized = TokenizeSql(text, &tokens);
  if (!tokenized.ok()) return tokenized;
  if (tokens.empty() || !IsWord(tokens[0], "begin")) return shape;
  std::vector<std::string> pieces;
  bool ends_with_semicolon = false;
  // The cut starts behind "begin"; otherwise that word would belong to the first statement.
  Outcome cut = CutAtSemicolons(text.substr(tokens[0].end), &pieces, &ends_with_semicolon);
  if (!cut.ok()) return cut;
  // ... "commit" "end" [""]
  if (ends_with_semicolon) {
    // This looks at raw text, so even a comment after "end;" is refused.
    if (!IsBlank(pieces.back())) return shape;
    pieces.pop_back();
  }
  // For "begin s1; commit; end;" the pieces are now s1, commit and end. The size test must come
  // first, since the check for "commit" reads the last piece but one.
  if (pieces.size() < 2 || !IsSingleWord(pieces.back(), "end") ||
      !IsSingleWord(pieces[pieces.size() - 2], "commit")) {
    return shape;
  }
  pieces.resize(pieces.size() - 2);
  std::vector<std::string> result;
  for (const std::string& piece : pieces) {
    if (!IsDmlStatement(piece)) return shape;
    result.push_back(Trim(piece));
  }
  *statements = std::move(result);
  return Outcome::Success();
}

Outcome SplitStatementBatch(const std::string& text, std::vector<std::string>* statements) {
  std::vector<std::string> pieces;
  bool ends_with_semicolon = false;
  Outcome cut = CutAtSemicolons(text, &pieces, &ends_with_semicolon);
  if (!cut.ok()) return cut;
  // A final ";" leaves an empty piece that is no statement. Without the final ";" the last piece
  // is a statement and stays.
  if (ends_with_semicolon && IsBlank(pieces.back())) pieces.pop_back();
  std::vector<std::string> result;
  for (const std::string& piece : pieces) {
    if (!IsDmlStatement(piece)) {
      return Outcome::Failure(kInvalidStatement, "a batch holds insert, update and delete only");
    }
    result.push_back(Trim(piece));
  }
  if (result.empty()) return Outcome::Failure(kInvalidStatement, "empty batch");
  *statements = std::move(result);
  return Outcome::Success();
}

}  // namespace qrydll
