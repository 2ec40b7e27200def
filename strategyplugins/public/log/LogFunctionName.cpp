#include "log/LogFunctionName.h"

#include <cstring>

namespace {

const char kOperatorWord[] = "operator";
const int kOperatorWordLength = sizeof(kOperatorWord) - 1;

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_';
}

// Length of `text` without a trailing bracketed note: gcc's
// " [with T = int]", clang's " [T = int]".
int LengthWithoutTemplateNote(const char* text, int length) {
  if (length == 0 || text[length - 1] != ']') return length;
  int depth = 0;
  for (int i = length - 1; i >= 0; --i) {
    if (text[i] == ']') {
      ++depth;
    } else if (text[i] == '[' && --depth == 0) {
      return (i > 0 && text[i - 1] == ' ') ? i - 1 : length;
    }
  }
  return length;
}

// Position of the '(' that opens the parameter list, or -1.  The list is
// the last parenthesised group; what follows it is qualifiers.
int FindParameterListStart(const char* text, int length) {
  int close = length - 1;
  while (close >= 0 && text[close] != ')') --close;
  int depth = 0;
  for (int i = close; i >= 0; --i) {
    if (text[i] == ')') {
      ++depth;
    } else if (text[i] == '(' && --depth == 0) {
      return i;
    }
  }
  return -1;
}

// Start of the last "operator" keyword before `end`, or `end` when the
// name is no operator.  The symbols after the keyword ("<", "()", "->")
// must not be read as brackets.
int FindOperatorKeyword(const char* text, int end) {
  for (int i = end - kOperatorWordLength; i >= 0; --i) {
    if (std::strncmp(text + i, kOperatorWord, kOperatorWordLength) != 0) {
      continue;
    }
    bool starts_word = i == 0 || !IsIdentifierChar(text[i - 1]);
    int after = i + kOperatorWordLength;
    bool ends_word = after >= end || !IsIdentifierChar(text[after]);
    if (starts_word && ends_word) return i;
  }
  return end;
}

// Start of the qualified name that ends at `end`: the blank before it that
// lies outside every bracket, so "std::map<int, int> A::f" gives "A::f"
// and "(anonymous namespace)::f" stays whole.
int FindNameStart(const char* text, int end) {
  int depth = 0;
  for (int i = end - 1; i >= 0; --i) {
    char c = text[i];
    if (c == '>' || c == ')') {
      ++depth;
    } else if ((c == '<' || c == '(') && depth > 0) {
      --depth;
    } else if (c == ' ' && depth == 0) {
      return i + 1;
    }
  }
  return 0;
}

}  // namespace

const char* FindQualifiedFunctionName(const char* pretty_function,
                                      int* length) {
  if (pretty_function == nullptr) {
    *length = 0;
    return "";
  }
  int total = static_cast<int>(std::strlen(pretty_function));
  total = LengthWithoutTemplateNote(pretty_function, total);
  // A lambda is named after its enclosing function, "f()::<lambda(int)>":
  // the whole text is its name.
  bool closure = total > 0 && pretty_function[total - 1] == '>';
  int name_end =
      closure ? total : FindParameterListStart(pretty_function, total);
  if (name_end < 0) {
    *length = total;
    return pretty_function;
  }
  while (name_end > 0 && pretty_function[name_end - 1] == ' ') --name_end;
  int scan_from =
      closure ? name_end : FindOperatorKeyword(pretty_function, name_end);
  int name_start = FindNameStart(pretty_function, scan_from);
  *length = name_end - name_start;
  return pretty_function + name_start;
}
