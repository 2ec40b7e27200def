// One parsed configuration file: the whole file read into a private buffer
// and parsed in place by RapidXML (default flags, so comments, the XML
// declaration and DOCTYPE are dropped), with lookup of settings by dotted
// key and the write-back of a changed document.
//
// Shared by every reader of the file; it writes no log records, so the
// legacy logger can use it too.  Loading, lookup, replacing and saving
// report failures as results; only the texts it returns (ReadText,
// ElementText) can throw, std::bad_alloc when memory runs out.
#ifndef STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGDOCUMENT_H_
#define STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGDOCUMENT_H_

#include <cstddef>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

using ConfigElement = rapidxml::xml_node<char>;

class ConfigDocument {
 public:
  // Largest file accepted.  A configuration file is a few kilobytes; the
  // limit keeps a wrong path (a device, a huge file) from exhausting memory.
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
  // Deepest element nesting accepted.  The file nests three levels; the
  // parser recurses once per level, and the bound keeps a damaged or
  // hostile file from exhausting the stack of the host's thread.
  static constexpr int kMaxDepth = 64;

  ConfigDocument();
  ~ConfigDocument();
  ConfigDocument(const ConfigDocument&) = delete;
  ConfigDocument& operator=(const ConfigDocument&) = delete;

  // Reads the whole file at `path` and parses it, replacing any earlier
  // document.  Returns kResultOk, or kResultFailed when the file cannot be
  // read, is larger than kMaxFileBytes, nests deeper than kMaxDepth, is
  // not well-formed XML or holds a reference to character 0; the document
  // is then empty.
  int LoadFile(const std::string& path);

  // Parses `text` like the contents of a file.  Same results as LoadFile.
  int LoadText(const std::string& text);

  // True after a successful load.
  bool IsLoaded() const { return loaded_; }

  // Returns the element reached from the document by the components of
  // `dotted_key` ("if-config.db.dbname"), each the first child element with
  // exactly that name (case-sensitive).  nullptr for an empty key, an empty
  // component, a missing element or an empty document.
  ConfigElement* FindElement(const std::string& dotted_key) const;

  // Stores the text of the element at `dotted_key` in `text` and returns
  // true; returns false and leaves `text` alone when there is no element.
  bool ReadText(const std::string& dotted_key, std::string* text) const;

  // Removes the element at `dotted_key` from its parent and appends a new
  // element of the same name holding `text` as the parent's last child.
  // The new name and value live in the document's pool.  Returns false when
  // the element is missing or memory runs out (the document is unchanged).
  bool ReplaceElement(const std::string& dotted_key, const std::string& text);

  // Prints the whole document with RapidXML's default flags (indented with
  // tabs) and puts the text in the place of the file `path` in one step
  // (platform::ReplaceFileContents): a failed write leaves the old file
  // whole.  Returns true when the new file is in place.
  bool SaveFile(const std::string& path) const;

  // The text of `element` (its value; "" for nullptr).
  static std::string ElementText(const ConfigElement* element);

 private:
  // Parses buffer_ in place.  Returns kResultOk or kResultFailed.
  int ParseBuffer();
  void Clear();

  std::vector<char> buffer_;
  rapidxml::xml_document<char> document_;
  bool loaded_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGDOCUMENT_H_
