#include "textread/XmlNesting.h"

#include <cstring>

#include <rapidxml/rapidxml.hpp>

namespace {

bool StartsWith(const char* p, const char* end, const char* prefix) {
  const size_t length = std::strlen(prefix);
  return static_cast<size_t>(end - p) >= length && std::memcmp(p, prefix, length) == 0;
}

// Position just after the first `terminator` at or after p, or `end`.
const char* After(const char* p, const char* end, const char* terminator) {
  const size_t length = std::strlen(terminator);
  while (static_cast<size_t>(end - p) >= length) {
    const void* hit = std::memchr(p, terminator[0], static_cast<size_t>(end - p) - length + 1);
    if (hit == nullptr) break;
    p = static_cast<const char*>(hit);
    if (std::memcmp(p, terminator, length) == 0) return p + length;
    ++p;
  }
  return end;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Skips a DOCTYPE after "<!DOCTYPE": up to the '>' outside brackets, with
// nested '[' ']' counted as RapidXML does (quotes are not special there).
const char* AfterDoctype(const char* p, const char* end) {
  while (p < end && *p != '>') {
    if (*p == '[') {
      int depth = 1;
      ++p;
      while (p < end && depth > 0) {
        if (*p == '[') ++depth;
        if (*p == ']') --depth;
        ++p;
      }
    } else {
      ++p;
    }
  }
  return p < end ? p + 1 : end;
}

enum class StartTag { kOpen, kSelfClosed, kMalformed };

bool IsNameChar(char c) {
  return rapidxml::internal::lookup_tables<0>::lookup_node_name[static_cast<unsigned char>(c)] != 0;
}

bool IsAttributeNameChar(char c) {
  return rapidxml::internal::lookup_tables<0>::lookup_attribute_name[static_cast<unsigned char>(c)] != 0;
}

const char* SkipSpace(const char* p, const char* end) {
  while (p < end && IsXmlSpace(*p)) ++p;
  return p;
}

// Reads a start tag after its '<' with RapidXML's grammar: a name, then
// attributes name = 'value' or "value", then '>' or "/>".  Where RapidXML
// would throw, the result is kMalformed: parsing stops there, so nothing
// after it can nest deeper.
StartTag ReadStartTag(const char** position, const char* end) {
  const char* p = *position;
  const char* name = p;
  while (p < end && IsNameChar(*p)) ++p;
  if (p == name) return StartTag::kMalformed;
  p = SkipSpace(p, end);
  while (p < end && IsAttributeNameChar(*p)) {
    while (p < end && IsAttributeNameChar(*p)) ++p;
    p = SkipSpace(p, end);
    if (p == end || *p != '=') return StartTag::kMalformed;
    p = SkipSpace(p + 1, end);
    if (p == end || (*p != '\'' && *p != '"')) return StartTag::kMalformed;
    const void* close = std::memchr(p + 1, *p, static_cast<size_t>(end - p - 1));
    if (close == nullptr) return StartTag::kMalformed;
    p = SkipSpace(static_cast<const char*>(close) + 1, end);
  }
  if (p < end && *p == '>') {
    *position = p + 1;
    return StartTag::kOpen;
  }
  if (end - p >= 2 && p[0] == '/' && p[1] == '>') {
    *position = p + 2;
    return StartTag::kSelfClosed;
  }
  return StartTag::kMalformed;
}

// True when at most `limit` characters '>' of the text follow anything but
// a '/'.  An element that RapidXML opens, and recurses into, ends its start
// tag with a '>' right after its name, a blank or a closing quote, never
// after '/' (that is "/>", a self-closed leaf).  So this count bounds the
// nesting from above, whatever else the text holds; a result document of
// self-closed rows passes it without the full scan below.
bool FewOpeningTagEnds(const char* text, size_t length, int limit) {
  const char* p = text;
  const char* const end = text + length;
  int count = 0;
  while (p < end) {
    const char* close = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
    if (close == nullptr) break;
    if ((close == text || close[-1] != '/') && ++count > limit) return false;
    p = close + 1;
  }
  return true;
}

}  // namespace

bool XmlNestingWithin(const char* text, size_t length, int maxDepth) {
  if (maxDepth >= 0 && FewOpeningTagEnds(text, length, maxDepth)) return true;
  const char* p = text;
  const char* const end = text + length;
  int depth = 0;
  while (p < end) {
    const void* open = std::memchr(p, '<', static_cast<size_t>(end - p));
    if (open == nullptr) break;
    p = static_cast<const char*>(open) + 1;
    if (p == end) break;

    if (*p == '/') {
      if (depth > 0) --depth;
      p = After(p, end, ">");
    } else if (*p == '?') {
      p = After(p + 1, end, "?>");
    } else if (*p == '!') {
      if (StartsWith(p, end, "!--")) {
        p = After(p + 3, end, "-->");
      } else if (StartsWith(p, end, "![CDATA[")) {
        p = After(p + 8, end, "]]>");
      } else if (StartsWith(p, end, "!DOCTYPE") && p + 8 < end && IsXmlSpace(p[8])) {
        p = AfterDoctype(p + 9, end);
      } else {
        p = After(p, end, ">");
      }
    } else {
      const StartTag tag = ReadStartTag(&p, end);
      if (tag == StartTag::kMalformed) return true;
      if (tag == StartTag::kOpen && ++depth > maxDepth) return false;
    }
  }
  return true;
}
