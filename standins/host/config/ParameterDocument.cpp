/*
 * Builds the XML parameter document of a scheme from single values and offers the two name checks
 * that belong before it. The caller checks names and converts values to GBK first;
 * BuildParameterDocument then writes three elements in fixed order, even when a list is empty.
 */
#include "config/ParameterDocument.h"

#include <cctype>

#include "hostapi/SchemaParameterLayout.h"
#include "text/XmlText.h"

namespace host {
namespace {

constexpr const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n";
constexpr const char kRootElement[] = "SchemaParameter";

// Only values are escaped. Attribute names go out as they are, so they must have passed
// IsGeneralParameterName or IsAttributeName.
void AppendElement(const char* name,
                   const std::vector<std::pair<std::string, std::string>>& attributes,
                   std::string* out) {
  *out += "  <";
  *out += name;
  for (const auto& attribute : attributes) {
    *out += " " + attribute.first + "=\"" + EscapeXmlAttribute(attribute.second) + "\"";
  }
  *out += "/>\n";
}

}  // namespace

std::string BuildParameterDocument(const ParameterValues& values) {
  std::string out = kDeclaration;
  out += std::string("<") + kRootElement + ">\n";
  AppendElement(hostapi::kErrorMsgElement,
                {{hostapi::kErrorCodeAttribute, std::to_string(values.error_code)},
                 {hostapi::kErrorMessageAttribute, values.error_msg}},
                &out);
  AppendElement(hostapi::kGeneralParamElement, values.general, &out);
  AppendElement(hostapi::kStrategyParamElement, values.strategy, &out);
  out += std::string("</") + kRootElement + ">\n";
  return out;
}

bool IsGeneralParameterName(const std::string& name) {
  for (const char* known :
       {hostapi::kGeneralSchemaId, hostapi::kGeneralSchemaName,
        hostapi::kGeneralStrategyId, hostapi::kGeneralFundId,
        hostapi::kGeneralAssetId, hostapi::kGeneralBaseCombiId,
        hostapi::kGeneralAddOperator, hostapi::kGeneralRuntimePeriod}) {
    if (name == known) return true;
  }
  return false;
}

bool IsAttributeName(const std::string& name) {
  if (name.empty()) return false;
  // The cast matters for bytes above 0x7F: where char is signed they'd be negative, which isalpha
  // and isalnum don't allow.
  auto first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && first != '_') return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    // Digits, '-' and '.' may follow but not lead: "x-1" passes, "1x" doesn't.
    if (!std::isalnum(u) && u != '_' && u != '-' && u != '.') return false;
  }
  return true;
}

}  // namespace host
