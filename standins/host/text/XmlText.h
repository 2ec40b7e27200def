// Escaping of texts written into XML attribute values.
#ifndef STANDINS_HOST_TEXT_XMLTEXT_H_
#define STANDINS_HOST_TEXT_XMLTEXT_H_

#include <string>

namespace host {

// `text` with &, <, >, " and ' written as entities.  Other bytes (GBK
// included) are kept as they are: the plug-in's own escape
// (textread/XmlAttributeText.h), so both sides write the same.
std::string EscapeXmlAttribute(const std::string& text);

}  // namespace host

#endif  // STANDINS_HOST_TEXT_XMLTEXT_H_
