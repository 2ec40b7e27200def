#include "text/XmlText.h"

#include "textread/XmlAttributeText.h"

namespace host {

std::string EscapeXmlAttribute(const std::string& text) { return EscapeXmlAttributeValue(text); }

}  // namespace host
