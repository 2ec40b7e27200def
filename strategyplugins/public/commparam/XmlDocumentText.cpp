#include "commparam/XmlDocumentText.h"

#include <exception>

#include "textread/XmlNesting.h"

bool XmlDocumentText::Parse(const std::string& text) {
  document_.clear();
  if (!XmlNestingWithin(text.data(), text.size(), kMaxDepth)) return false;
  try {
    buffer_.assign(text.begin(), text.end());
    buffer_.push_back('\0');
    document_.parse<0>(buffer_.data());
  } catch (const rapidxml::parse_error&) {
    // Drops nodes built before the error, so FirstElement then returns null.
    document_.clear();
    return false;
  } catch (const std::exception&) {
    // Out of memory while copying or building the nodes.
    document_.clear();
    return false;
  }
  return true;
}

rapidxml::xml_node<>* XmlDocumentText::FirstElement() {
  for (rapidxml::xml_node<>* node = document_.first_node(); node != nullptr;
       node = node->next_sibling()) {
    if (node->type() == rapidxml::node_element) return node;
  }
  return nullptr;
}

std::string AttributeText(const rapidxml::xml_node<>* node, const char* name) {
  if (node == nullptr) return std::string();
  const rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
  if (attribute == nullptr) return std::string();
  // The explicit size keeps a value whole even when "&#0;" put a NUL inside it.
  return std::string(attribute->value(), attribute->value_size());
}
