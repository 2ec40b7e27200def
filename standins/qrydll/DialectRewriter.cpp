/*
 * Translates an Oracle statement into SQLite's dialect by a chain of small edits on its text.
 * RewriteOracleStatement runs the passes: each finds its places through the tokens, whose byte
 * offsets fit only the text they were made from, so the text is tokenized anew once a pass may
 * have changed it. Constructs that would change meaning or cannot be carried over are refused with
 * an Outcome rather than passed through. The order matters, since later passes and checks rely on
 * forms that earlier ones produce. LeadingWord stands apart and only reads a statement's first
 * word.
 */
#include "qrydll/DialectRewriter.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "qrydll/SqlTokenizer.h"

namespace qrydll {
namespace {

using Tokens = std::vector<SqlToken>;
// Stands for a token index that was not found; the results of MatchingClose and MatchingOpen are
// compared with it as well.
constexpr std::size_t kNone = std::string::npos;

// Keywords that may stand before "(" without being a function name.
constexpr const char* kKeywords[] = {
    "and", "or", "not", "in", "exists", "select", "where", "on", "when", "then", "else",
    "from", "by", "as", "values", "set", "having", "all", "any", "some", "union", "join",
    "with", "is", "like", "between", "case", "end", "distinct", "over", "into", "using",
    "partition", "order", "group", "intersect", "except", "minus", "return"};

// Words whose SQLite meaning differs from Oracle's.
constexpr const char* kRefusedWords[] = {"current_date", "current_time", "current_timestamp",
                                         "systimestamp", "localtimestamp", "rowid", "rownum"};

// Calls whose result CheckDateArithmetic treats as a DATE. A bare sysdate is recognised there
// because RewriteNames has already given it parentheses.
constexpr const char* kDateProducers[] = {"sysdate", "to_date", "vexa_date_add"};

// The functions of the trading statements (with the library's own
// vexa_date_add) and the aggregates and helpers whose SQLite meaning is
// Oracle's.  SQLite's other functions (substr, length, instr, date ...)
// answer differently from Oracle's namesakes and are refused.
constexpr const char* kAllowedFunctions[] = {
    "nvl", "decode", "lpad", "to_char", "to_date", "sysdate", "sf_init_date",
    "vexa_date_add", "row_number", "sum", "count", "min", "max", "avg", "upper", "lower",
    "abs", "coalesce"};

// Words after which a word and "(" name a table or a type, not a call.
constexpr const char* kNotCallContexts[] = {"into", "as", "table", "update", "from", "join"};

// Words that end an ORDER BY list at its own depth.
constexpr const char* kOrderByEnds[] = {"limit", "offset", "fetch", "for", "union",
                                        "intersect", "except", "minus"};

// A replacement of the bytes from `begin` up to but not including `end`. Equal offsets make it a
// pure insertion, and an empty replacement a deletion.
struct Edit {
  std::size_t begin;
  std::size_t end;
  std::string replacement;
};

// Offsets refer to the unedited `text`, so a pass can collect its edits in one go without
// adjusting them for each other. Edits must not overlap: the copied stretch is edit.begin - at,
// which would wrap around as an unsigned number if an edit began before the previous one ended.
std::string ApplyEdits(const std::string& text, std::vector<Edit> edits) {
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string result;
  std::size_t at = 0;
  for (const Edit& edit : edits) {
    result.append(text, at, edit.begin - at);
    result += edit.replacement;
    at = edit.end;
  }
  result.append(text, at, std::string::npos);
  return result;
}

bool IsAnyWord(const SqlToken& token, const char* const* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (IsWord(token, words[i])) return true;
  }
  return false;
}

bool IsKeyword(const SqlToken& token) {
  return IsAnyWord(token, kKeywords, sizeof kKeywords / sizeof kKeywords[0]);
}

// Accepts any word that is not in kKeywords, whether or not it names a known function;
// RewriteIntervalAdditions relies on this to accept column names as operands too.
bool IsFunctionName(const SqlToken& token) {
  return token.kind == TokenKind::kWord && !IsKeyword(token);
}

bool IsArithmetic(const SqlToken& token) {
  return IsSymbol(token, "+") || IsSymbol(token, "-") || IsSymbol(token, "*") ||
         IsSymbol(token, "/") || IsSymbol(token, "%");
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

Outcome Unsupported(const std::string& what) {
  return Outcome::Failure(kInvalidStatement, what);
}

// Looks at each token regardless of its place, so a qualified name such as x.rowid is refused too.
Outcome RefuseWords(const Tokens& tokens) {
  for (const SqlToken& token : tokens) {
    if (IsAnyWord(token, kRefusedWords, sizeof kRefusedWords / sizeof kRefusedWords[0])) {
      return Unsupported(token.text + " is not supported");
    }
  }
  return Outcome::Success();
}

// sysdate -> sysdate(), sf_init_date -> sf_init_date(), v$instance ->
// "v$instance", and a blank between a number and a word run together.
std::string RewriteNames(const std::string& text, const Tokens& t) {
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Oracle reads "12and" as "12 and"; SQLite refuses a number run into a word.
    if (t[i].kind == TokenKind::kNumber && i + 1 < t.size() && t[i + 1].begin == t[i].end &&
        t[i + 1].kind == TokenKind::kWord) {
      edits.push_back({t[i].end, t[i].end, " "});
    }
    // A name behind a dot is a column of some table, so x.sysdate must not become a call.
    const bool qualified = i > 0 && IsSymbol(t[i - 1], ".");
    if (qualified) continue;
    if (IsWord(t[i], "sysdate") || IsWord(t[i], "sf_init_date")) {
      // The check for "(" keeps an existing sysdate() from getting a second pair.
      if (i + 1 >= t.size() || !IsSymbol(t[i + 1], "(")) edits.push_back({t[i].end, t[i].end, "()"});
    } else if (IsWord(t[i], "v$instance")) {
      edits.push_back({t[i].begin, t[i].end, "\"v$instance\""});
    }
  }
  return ApplyEdits(text, edits);
}

// DATE + numtodsinterval(n, 'unit') -> vexa_date_add(DATE, n, 'unit'), one
// at a time from the left, so that chains of additions nest.
Outcome RewriteIntervalAdditions(std::string* text) {
  const Outcome misplaced =
      Unsupported("numtodsinterval is supported only as DATE + numtodsinterval(n, 'unit')");
  // Each round replaces one numtodsinterval and tokenizes again, since the edit moves the offsets
  // behind it. The last round has no later one to confirm that nothing is left, so 63 additions
  // pass and 64 are refused.
  for (int round = 0; round < 64; ++round) {
    Tokens t;
    Outcome tokenized = TokenizeSql(*text, &t);
    if (!tokenized.ok()) return tokenized;
    std::size_t k = kNone;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (IsWord(t[i], "numtodsinterval")) {
        k = i;
        break;
      }
    }
    if (k == kNone) return Outcome::Success();
    // There must be a "(" behind the word, and a "+" with at least one token of a left operand
    // before it.
    if (k + 1 >= t.size() || !IsSymbol(t[k + 1], "(") || k < 2 || !IsSymbol(t[k - 1], "+")) {
      return misplaced;
    }
    const std::size_t close = MatchingClose(t, k + 1);
    if (close == kNone) return misplaced;
    // The left operand ends just before the "+" and is widened to the left from there: over a
    // bracketed group and the function name before it, as in to_date(...), or over the two extra
    // tokens of a qualified column such as x.d.
    const std::size_t left_end = k - 2;
    std::size_t left_begin = left_end;
    if (IsSymbol(t[left_end], ")")) {
      left_begin = MatchingOpen(t, left_end);
      if (left_begin == kNone) return misplaced;
      if (left_begin > 0 && IsFunctionName(t[left_begin - 1])) --left_begin;
    } else if (IsFunctionName(t[left_end])) {
      if (left_begin >= 2 && IsSymbol(t[left_begin - 1], ".") &&
          t[left_begin - 2].kind == TokenKind::kWord) {
        left_begin -= 2;
      }
    } else {
      return misplaced;
    }
    // The addition must bind as written: nothing tighter on either side.
    if (left_begin > 0 && (IsArithmetic(t[left_begin - 1]) || IsSymbol(t[left_begin - 1], "||") ||
                           IsSymbol(t[left_begin - 1], "."))) {
      return misplaced;
    }
    // A "+" or "-" may follow: another interval is taken up by the next round, and other
    // arithmetic is caught by CheckDateArithmetic.
    if (close + 1 < t.size() &&
        (IsSymbol(t[close + 1], "*") || IsSymbol(t[close + 1], "/") ||
         IsSymbol(t[close + 1], "%") || IsSymbol(t[close + 1], "||") ||
         IsSymbol(t[close + 1], "."))) {
      return misplaced;
    }
    // For "d + numtodsinterval(1, 'DAY') + numtodsinterval(2, 'HOUR')" the first round gives
    // "vexa_date_add(d, 1, 'DAY') + numtodsinterval(2, 'HOUR')", and the second takes that call as
    // its left operand.
    const std::string left = text->substr(t[left_begin].begin, t[left_end].end - t[left_begin].begin);
    const std::string arguments = text->substr(t[k + 1].end, t[close].begin - t[k + 1].end);
    *text = text->substr(0, t[left_begin].begin) + "vexa_date_add(" + left + ", " + arguments +
            ")" + text->substr(t[close].end);
  }
  return misplaced;
}

// A DATE value is text in this library; arithmetic on it would be numeric.
Outcome CheckDateArithmetic(const std::string& text) {
  Tokens t;
  Outcome tokenized = TokenizeSql(text, &t);
  if (!tokenized.ok()) return tokenized;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (!IsAnyWord(t[i], kDateProducers, sizeof kDateProducers / sizeof kDateProducers[0]) ||
        !IsSymbol(t[i + 1], "(") || (i > 0 && IsSymbol(t[i - 1], "."))) {
      continue;
    }
    std::size_t first = i;
    std::size_t last = MatchingClose(t, i + 1);
    if (last == kNone) return Unsupported("unbalanced parentheses");
    // Widens over redundant brackets, so that "(sysdate()) - 1" is caught as well. It stops at the
    // brackets of a call such as to_char(sysdate()), because what stands outside them acts on the
    // call's result and not on the DATE.
    while (first > 0 && last + 1 < t.size() && IsSymbol(t[first - 1], "(") &&
           IsSymbol(t[last + 1], ")") && !(first >= 2 && IsFunctionName(t[first - 2]))) {
      --first;
      ++last;
    }
    if ((first > 0 && IsArithmetic(t[first - 1])) ||
        (last + 1 < t.size() && IsArithmetic(t[last + 1]))) {
      return Unsupported("arithmetic on a DATE other than + numtodsinterval(n, 'unit')");
    }
  }
  return Outcome::Success();
}

// Only the allowed functions may be called.
Outcome CheckFunctions(const Tokens& t) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != TokenKind::kWord || !IsSymbol(t[i + 1], "(") || IsKeyword(t[i])) continue;
    // Leaves out qualified names and places where a bracket opens something else, such as the
    // column list in "insert into t(a, b)".
    if (i > 0 && (IsSymbol(t[i - 1], ".") ||
                  IsAnyWord(t[i - 1], kNotCallContexts,
                            sizeof kNotCallContexts / sizeof kNotCallContexts[0]))) {
      continue;
    }
    if (!IsAnyWord(t[i], kAllowedFunctions,
                   sizeof kAllowedFunctions / sizeof kAllowedFunctions[0])) {
      return Unsupported("function " + t[i].text + " is not supported");
    }
  }
  return Outcome::Success();
}

// Oracle divides exactly where SQLite would divide integers: "a / b" ->
// "a * 1.0 / b" (same precedence, left to right, so the grouping holds).
// Oracle has no "%" operator.
Outcome RewriteArithmetic(const std::string& text, const Tokens& t, std::string* rewritten) {
  // `rewritten` may be the same string as `text`, as it is in RewriteOracleStatement: the edits
  // are applied to a separate result, which is assigned at the end.
  std::vector<Edit> edits;
  for (const SqlToken& token : t) {
    if (IsSymbol(token, "%")) return Outcome::Failure(kInvalidCharacter, "%");
    // 7 / 2 becomes 7 * 1.0 / 2, which is 3.5, where SQLite's integer division would give 3.
    if (IsSymbol(token, "/")) edits.push_back({token.begin, token.begin, "* 1.0 "});
  }
  *rewritten = ApplyEdits(text, edits);
  return Outcome::Success();
}

// Oracle sorts NULL after every value, SQLite before: each ORDER BY item
// gets Oracle's NULLS LAST (ascending) or NULLS FIRST (descending) unless
// it names its own.
std::string RewriteNullOrdering(const std::string& text, const Tokens& t) {
  std::vector<Edit> edits;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (!IsWord(t[i], "order") || !IsWord(t[i + 1], "by")) continue;
    // Commas and end words count only at the depth of the ORDER BY itself, so the commas inside
    // decode(a, 1, 2) do not split an item, and an ORDER BY within brackets is handled on its own.
    const int depth = t[i].depth;
    std::size_t start = i + 2;
    // Runs one step past the last token, so that an item reaching the end of the statement is
    // closed too.
    for (std::size_t j = i + 2; j <= t.size(); ++j) {
      const bool end = j == t.size() || t[j].depth < depth ||
                       (t[j].depth == depth &&
                        IsAnyWord(t[j], kOrderByEnds, sizeof kOrderByEnds / sizeof kOrderByEnds[0]));
      const bool comma = !end && t[j].depth == depth && IsSymbol(t[j], ",");
      if (!end && !comma) continue;
      if (j > start) {
        const SqlToken& last = t[j - 1];
        // An item ending in "nulls first" or "nulls last" has "nulls" as its last token but one
        // and is left alone.
        const bool named = j - 1 > start && IsWord(t[j - 2], "nulls");
        if (!named) {
          // "order by a desc, b" becomes "order by a desc NULLS FIRST, b NULLS LAST".
          edits.push_back({last.end, last.end, IsWord(last, "desc") ? " NULLS FIRST" : " NULLS LAST"});
        }
      }
      start = j + 1;
      if (end) break;
    }
  }
  return ApplyEdits(text, edits);
}

struct Range {
  std::size_t first;  // token indices, inclusive
  std::size_t last;
};

bool HasMarkerAt(const Tokens& t, std::size_t i) {
  return i + 2 < t.size() && IsSymbol(t[i], "(") && IsSymbol(t[i + 1], "+") &&
         IsSymbol(t[i + 2], ")");
}

// "x.a = y.b(+)" conjuncts of the top-level WHERE -> LEFT JOIN y ON x.a = y.b.
Outcome RewriteOuterJoin(std::string* text) {
  Tokens t;
  Outcome tokenized = TokenizeSql(*text, &t);
  if (!tokenized.ok()) return tokenized;
  bool any_marker = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (HasMarkerAt(t, i)) {
      any_marker = true;
      // A marker inside brackets, such as one in a subquery, is refused here because the steps
      // below look only at the top level.
      if (t[i].depth != 0) return Unsupported("(+) is supported only in the top-level WHERE");
    }
  }
  if (!any_marker) return Outcome::Success();
  const Outcome shape = Unsupported("(+) is supported only as x.a = y.b(+) on the last table of FROM");

  std::size_t from = kNone, where = kNone;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].depth != 0) continue;
    if (from == kNone && IsWord(t[i], "from")) from = i;
    if (from != kNone && IsWord(t[i], "where")) {
      where = i;
      break;
    }
  }
  if (from == kNone || where == kNone) return shape;

  std::vector<Range> tables;
  std::size_t start = from + 1;
  // Runs up to and including `where`, which closes the last table just as a comma closes the
  // others.
  for (std::size_t i = from + 1; i <= where; ++i) {
    if (i == where || (t[i].depth == 0 && IsSymbol(t[i], ","))) {
      if (i == start) return shape;
      tables.push_back({start, i - 1});
      start = i + 1;
    }
  }
  for (const Range& table : tables) {
    // Each entry must be a name or a name with an alias. Longer forms, such as x.t, "t as a" or an
    // explicit join, are refused.
    const std::size_t count = table.last - table.first + 1;
    if (count > 2 || t[table.first].kind != TokenKind::kWord ||
        t[table.last].kind != TokenKind::kWord) {
      return shape;
    }
  }
  if (tables.size() < 2) return shape;

  std::size_t where_end = t.size();
  static const char* const kClauseEnds[] = {"order", "group", "having", "union",
                                            "intersect", "except", "minus"};
  for (std::size_t i = where + 1; i < t.size(); ++i) {
    // The 7 is the number of words in kClauseEnds and must change together with the list.
    if (t[i].depth == 0 && IsAnyWord(t[i], kClauseEnds, 7)) {
      where_end = i;
      break;
    }
  }
  std::vector<Range> conjuncts;
  start = where + 1;
  for (std::size_t i = where + 1; i <= where_end; ++i) {
    // The conditions are split at "and", which holds only while they are all joined by it: a
    // top-level "or" would regroup them, and "between" has an "and" of its own.
    if (i < where_end && t[i].depth == 0 && (IsWord(t[i], "or") || IsWord(t[i], "between"))) {
      return shape;
    }
    if (i == where_end || (t[i].depth == 0 && IsWord(t[i], "and"))) {
      if (i == start) return shape;
      conjuncts.push_back({start, i - 1});
      start = i + 1;
    }
  }

  const Range& last_table = tables.back();
  // The last token is the alias, or the table name itself when there is none.
  const std::string outer_alias = t[last_table.last].text;
  std::vector<std::string> join_conditions;
  std::vector<std::string> filters;
  for (const Range& c : conjuncts) {
    bool marked = false;
    for (std::size_t i = c.first; i <= c.last; ++i) marked = marked || HasMarkerAt(t, i);
    const std::string whole = text->substr(t[c.first].begin, t[c.last].end - t[c.first].begin);
    if (!marked) {
      filters.push_back(whole);
      continue;
    }
    const std::size_t k = c.first;
    // x . a = y . b ( + ) is ten tokens. The fixed count also keeps the look-ahead up to k + 9
    // inside the condition.
    if (c.last - c.first + 1 != 10) return shape;
    auto column_at = [&](std::size_t i) {
      return t[i].kind == TokenKind::kWord && IsSymbol(t[i + 1], ".") &&
             t[i + 2].kind == TokenKind::kWord;
    };
    std::string outer;
    std::string condition;
    // The marker may stand on either side of "=". Here it comes last and is simply cut off; in the
    // other form, "y.b(+) = x.a", the text before and after it is joined.
    if (column_at(k) && IsSymbol(t[k + 3], "=") && column_at(k + 4) && HasMarkerAt(t, k + 7)) {
      outer = t[k + 4].text;
      condition = text->substr(t[k].begin, t[k + 6].end - t[k].begin);
    } else if (column_at(k) && HasMarkerAt(t, k + 3) && IsSymbol(t[k + 6], "=") &&
               column_at(k + 7)) {
      outer = t[k].text;
      condition = text->substr(t[k].begin, t[k + 2].end - t[k].begin) + " " +
                  text->substr(t[k + 6].begin, t[k + 9].end - t[k + 6].begin);
    } else {
      return shape;
    }
    // Only the last table is moved into the LEFT JOIN, so each marked column must belong to it.
    if (!SameName(outer, outer_alias)) return shape;
    join_conditions.push_back(condition);
  }

  // "from x, y where x.a = y.b(+) and x.c = 1" becomes "from x LEFT JOIN y ON x.a = y.b where x.c
  // = 1". Marked conditions move to ON, where they let unmatched rows of x survive; the others
  // stay in WHERE and still filter the joined rows.
  std::string rewritten = text->substr(0, t[from].end) + " ";
  const std::size_t comma_before_last = last_table.first - 1;
  rewritten += text->substr(t[from + 1].begin, t[comma_before_last].begin - t[from + 1].begin);
  rewritten += " LEFT JOIN " +
               text->substr(t[last_table.first].begin,
                            t[last_table.last].end - t[last_table.first].begin) +
               " ON ";
  for (std::size_t i = 0; i < join_conditions.size(); ++i) {
    rewritten += (i ? " AND " : "") + join_conditions[i];
  }
  if (!filters.empty()) {
    rewritten += " where ";
    for (std::size_t i = 0; i < filters.size(); ++i) rewritten += (i ? " and " : "") + filters[i];
  }
  // Takes over a following clause such as ORDER BY, or else whatever text stands behind the last
  // token.
  if (where_end < t.size()) {
    rewritten += " " + text->substr(t[where_end].begin);
  } else {
    rewritten += text->substr(t.back().end);
  }
  *text = rewritten;
  return Outcome::Success();
}

// "update t a set a.c = v" -> "update t AS a set c = v"; "delete [from] t a".
std::string RewriteDmlAliases(const std::string& text, const Tokens& t) {
  std::vector<Edit> edits;
  const std::size_t n = t.size();
  if (n >= 3 && IsWord(t[0], "update") && t[1].kind == TokenKind::kWord &&
      !IsSymbol(t[2], ".")) {
    // Stays empty when the update has no alias; a qualifier can then match only the table name.
    std::string qualifier_alias;
    std::size_t set_index = kNone;
    if (IsWord(t[2], "set")) {
      set_index = 2;
    } else if (IsWord(t[2], "as") && n > 4 && IsWord(t[4], "set")) {
      qualifier_alias = t[3].text;
      set_index = 4;
    } else if (t[2].kind == TokenKind::kWord && n > 3 && IsWord(t[3], "set")) {
      qualifier_alias = t[2].text;
      edits.push_back({t[1].end, t[2].begin, " AS "});
      set_index = 3;
    }
    if (set_index != kNone) {
      // True at the start of the SET list and behind each top-level comma, where an assigned
      // column is due. Qualifiers on the right of "=" therefore stay: "update t a set a.c = a.d"
      // becomes "update t AS a set c = a.d".
      bool target_next = true;
      for (std::size_t i = set_index + 1; i < n; ++i) {
        if (t[i].depth == 0 && IsWord(t[i], "where")) break;
        if (target_next && i + 3 < n && t[i].kind == TokenKind::kWord && IsSymbol(t[i + 1], ".") &&
            t[i + 2].kind == TokenKind::kWord && IsSymbol(t[i + 3], "=") &&
            (SameName(t[i].text, qualifier_alias) || SameName(t[i].text, t[1].text))) {
          edits.push_back({t[i].begin, t[i + 2].begin, ""});
        }
        target_next = t[i].depth == 0 && IsSymbol(t[i], ",");
      }
    }
  } else if (n >= 2 && IsWord(t[0], "delete")) {
    // Index of the table name. "delete t a" gets both edits and becomes "delete from t AS a".
    std::size_t table = 1;
    if (IsWord(t[1], "from")) {
      table = 2;
    } else if (t[1].kind == TokenKind::kWord) {
      edits.push_back({t[1].begin, t[1].begin, "from "});
    }
    if (table + 1 < n && t[table].kind == TokenKind::kWord &&
        t[table + 1].kind == TokenKind::kWord && !IsWord(t[table + 1], "where") &&
        !IsWord(t[table + 1], "as")) {
      edits.push_back({t[table].end, t[table + 1].begin, " AS "});
    }
  }
  return ApplyEdits(text, edits);
}

}  // namespace

// `sqlite` is written only when the whole chain succeeds; the first failing pass ends it with its
// own error.
Outcome RewriteOracleStatement(const std::string& oracle, std::string* sqlite) {
  Tokens tokens;
  Outcome outcome = TokenizeSql(oracle, &tokens);
  if (!outcome.ok()) return outcome;
  outcome = RefuseWords(tokens);
  if (!outcome.ok()) return outcome;
  std::string text = RewriteNames(oracle, tokens);
  // Comes before CheckDateArithmetic, which would refuse the "+" of an addition not yet rewritten,
  // and before CheckFunctions, whose list has vexa_date_add but not numtodsinterval.
  outcome = RewriteIntervalAdditions(&text);
  if (!outcome.ok()) return outcome;
  outcome = CheckDateArithmetic(text);
  if (!outcome.ok()) return outcome;
  // Must come before RewriteDmlAliases and the later passes, since the offsets in `tokens` still
  // belong to the original statement until the next line renews them.
  outcome = RewriteOuterJoin(&text);
  if (!outcome.ok()) return outcome;
  outcome = TokenizeSql(text, &tokens);
  if (!outcome.ok()) return outcome;
  outcome = CheckFunctions(tokens);
  if (!outcome.ok()) return outcome;
  text = RewriteDmlAliases(text, tokens);
  outcome = TokenizeSql(text, &tokens);
  if (!outcome.ok()) return outcome;
  outcome = RewriteArithmetic(text, tokens, &text);
  if (!outcome.ok()) return outcome;
  outcome = TokenizeSql(text, &tokens);
  if (!outcome.ok()) return outcome;
  *sqlite = RewriteNullOrdering(text, tokens);
  return Outcome::Success();
}

// Returns the word in lower case, or an empty text when the statement cannot be tokenized, has no
// tokens or starts with something else, such as a bracket.
std::string LeadingWord(const std::string& statement) {
  Tokens tokens;
  if (!TokenizeSql(statement, &tokens).ok() || tokens.empty() ||
      tokens[0].kind != TokenKind::kWord) {
    return std::string();
  }
  std::string word = tokens[0].text;
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

}  // namespace qrydll
