// A bound on the element nesting of an XML text, checked before the text is
// handed to RapidXML: its parser recurses once per nesting level, so a
// deeply nested document would exhaust the stack of the host's thread.
#ifndef STRATEGYPLUGINS_PUBLIC_TEXTREAD_XMLNESTING_H_
#define STRATEGYPLUGINS_PUBLIC_TEXTREAD_XMLNESTING_H_

#include <cstddef>

// Returns true when RapidXML, reading text[0, length), would never have
// more than `maxDepth` elements open at once (a self-closed element "<x/>"
// opens nothing).  Comments, CDATA sections,
// processing instructions, DOCTYPE and other "<!" declarations are skipped
// the way RapidXML skips them, and quoted attribute values are not looked
// into, so the scan never counts less than the parser nests; it may count
// more for documents that RapidXML rejects anyway.
bool XmlNestingWithin(const char* text, size_t length, int maxDepth);

#endif  // STRATEGYPLUGINS_PUBLIC_TEXTREAD_XMLNESTING_H_
