// One XML text parsed with RapidXML's default flags (in place, entities
// translated, values NUL-terminated) on a private copy.  A text that is not
// XML, or that nests elements too deeply for the parser's recursion, is
// refused without an exception.
#ifndef STRATEGYPLUGINS_PUBLIC_COMMPARAM_XMLDOCUMENTTEXT_H_
#define STRATEGYPLUGINS_PUBLIC_COMMPARAM_XMLDOCUMENTTEXT_H_

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

class XmlDocumentText {
 public:
  // Deepest element nesting accepted.  The host's documents nest two or
  // three levels; the bound keeps a hostile text from exhausting the stack.
  static constexpr int kMaxDepth = 64;

  XmlDocumentText() = default;
  XmlDocumentText(const XmlDocumentText&) = delete;
  XmlDocumentText& operator=(const XmlDocumentText&) = delete;

  // Parses a copy of `text`.  Returns false when it is not XML or nests
  // deeper than kMaxDepth; the document is then empty.  Call once.
  bool Parse(const std::string& text);

  // The document (its nodes live as long as this object).
  rapidxml::xml_document<>& document() { return document_; }

  // The first element of the document, or null.
  rapidxml::xml_node<>* FirstElement();

 private:
  std::vector<char> buffer_;
  rapidxml::xml_document<> document_;
};

// The value of the attribute `name` of `node`; "" when the node or the
// attribute is missing.
std::string AttributeText(const rapidxml::xml_node<>* node, const char* name);

#endif  // STRATEGYPLUGINS_PUBLIC_COMMPARAM_XMLDOCUMENTTEXT_H_
