// Texts written into the value of an XML attribute.
#ifndef STRATEGYPLUGINS_PUBLIC_TEXTREAD_XMLATTRIBUTETEXT_H_
#define STRATEGYPLUGINS_PUBLIC_TEXTREAD_XMLATTRIBUTETEXT_H_

#include <string>

// `text` with &, <, >, " and ' written as the entities &amp; &lt; &gt;
// &quot; &apos;, so that it stays one attribute value between double or
// single quotes.  Every other byte (GBK included: no GBK trail byte is one
// of these five) is kept.
std::string EscapeXmlAttributeValue(const std::string& text);

#endif  // STRATEGYPLUGINS_PUBLIC_TEXTREAD_XMLATTRIBUTETEXT_H_
