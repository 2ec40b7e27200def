#include "config/ConfigDocument.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include <rapidxml/rapidxml_print.hpp>

#include "common/ResultCodes.h"
#include "config/ConfigKeys.h"
#include "platform/file_write.h"
#include "textread/XmlNesting.h"

namespace {

// Reads at most `limit` bytes of the file; fails on a read error or when the
// file holds more.
bool ReadWholeFile(const std::string& path, std::size_t limit,
                   std::vector<char>* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = true;
  char chunk[8192];
  for (;;) {
    std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n > 0) {
      if (n > limit - out->size()) {
        ok = false;
        break;
      }
      out->insert(out->end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  return ok;
}

// The first child element of `parent` named exactly `name` (the parent's
// data nodes are skipped: they have empty names).
ConfigElement* FindChildElement(const ConfigElement* parent, const char* name,
                                std::size_t name_size) {
  for (ConfigElement* child = parent->first_node(); child != nullptr;
       child = child->next_sibling()) {
    if (child->type() == rapidxml::node_element &&
        child->name_size() == name_size &&
        std::memcmp(child->name(), name, name_size) == 0) {
      return child;
    }
  }
  return nullptr;
}

// True when a name, text or attribute of `node` or below holds a NUL
// byte.  The text itself never does (parsing stops at the first); only a
// character reference to code point 0 ("&#0;", which XML does not allow)
// decodes to one.  Such a document is refused: written back, the NUL
// would end the file for the next reader.
bool HoldsNulCharacter(const rapidxml::xml_node<char>* node) {
  if (std::memchr(node->name(), '\0', node->name_size()) != nullptr ||
      std::memchr(node->value(), '\0', node->value_size()) != nullptr) {
    return true;
  }
  for (const rapidxml::xml_attribute<char>* attribute = node->first_attribute();
       attribute != nullptr; attribute = attribute->next_attribute()) {
    if (std::memchr(attribute->name(), '\0', attribute->name_size()) != nullptr ||
        std::memchr(attribute->value(), '\0', attribute->value_size()) != nullptr) {
      return true;
    }
  }
  for (const rapidxml::xml_node<char>* child = node->first_node(); child != nullptr;
       child = child->next_sibling()) {
    if (HoldsNulCharacter(child)) return true;
  }
  return false;
}

}  // namespace

ConfigDocument::ConfigDocument() : loaded_(false) {}

ConfigDocument::~ConfigDocument() = default;

void ConfigDocument::Clear() {
  document_.clear();
  buffer_.clear();
  loaded_ = false;
}

int ConfigDocument::LoadFile(const std::string& path) {
  try {
    Clear();
    if (!ReadWholeFile(path, kMaxFileBytes, &buffer_)) {
      Clear();
      return kResultFailed;
    }
    return ParseBuffer();
  } catch (...) {
    Clear();
    return kResultFailed;
  }
}

int ConfigDocument::LoadText(const std::string& text) {
  try {
    Clear();
    if (text.size() > kMaxFileBytes) return kResultFailed;
    buffer_.assign(text.begin(), text.end());
    return ParseBuffer();
  } catch (...) {
    Clear();
    return kResultFailed;
  }
}

int ConfigDocument::ParseBuffer() {
  if (!XmlNestingWithin(buffer_.data(), buffer_.size(), kMaxDepth)) {
    Clear();
    return kResultFailed;
  }
  // RapidXML parses in place and needs the text NUL-terminated.
  buffer_.push_back('\0');
  try {
    document_.parse<0>(buffer_.data());
  } catch (const rapidxml::parse_error&) {
    Clear();
    return kResultFailed;
  } catch (...) {
    Clear();
    return kResultFailed;
  }
  // The nesting was checked above, so the walk's recursion is bounded.
  if (HoldsNulCharacter(&document_)) {
    Clear();
    return kResultFailed;
  }
  loaded_ = true;
  return kResultOk;
}

ConfigElement* ConfigDocument::FindElement(const std::string& dotted_key) const {
  if (!loaded_ || dotted_key.empty()) return nullptr;
  const ConfigElement* node = &document_;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = dotted_key.find(kConfigKeySeparator, start);
    if (end == std::string::npos) end = dotted_key.size();
    if (end == start) return nullptr;
    node = FindChildElement(node, dotted_key.data() + start, end - start);
    if (node == nullptr) return nullptr;
    if (end == dotted_key.size()) return const_cast<ConfigElement*>(node);
    start = end + 1;
  }
}

bool ConfigDocument::ReadText(const std::string& dotted_key,
                              std::string* text) const {
  const ConfigElement* element = FindElement(dotted_key);
  if (element == nullptr) return false;
  *text = ElementText(element);
  return true;
}

bool ConfigDocument::ReplaceElement(const std::string& dotted_key,
                                    const std::string& text) {
  ConfigElement* old_element = FindElement(dotted_key);
  if (old_element == nullptr) return false;
  ConfigElement* parent = old_element->parent();
  if (parent == nullptr) return false;
  try {
    // Everything that can fail is allocated before the document changes.
    // Names and values are copied with their terminators.
    const std::string element_name(old_element->name(),
                                   old_element->name_size());
    char* name = document_.allocate_string(element_name.c_str(),
                                           element_name.size() + 1);
    char* value = document_.allocate_string(text.c_str(), text.size() + 1);
    ConfigElement* new_element = document_.allocate_node(
        rapidxml::node_element, name, value, element_name.size(), text.size());
    parent->remove_node(old_element);
    parent->append_node(new_element);
    return true;
  } catch (...) {
    return false;
  }
}

bool ConfigDocument::SaveFile(const std::string& path) const {
  try {
    std::string text;
    rapidxml::print(std::back_inserter(text), document_, 0);
    std::string error;
    return platform::ReplaceFileContents(path, text, &error);
  } catch (...) {
    return false;
  }
}

std::string ConfigDocument::ElementText(const ConfigElement* element) {
  if (element == nullptr) return std::string();
  return std::string(element->value(), element->value_size());
}
