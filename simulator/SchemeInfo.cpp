/*
 * Extracts the strategy, market and combination of each configured scheme from its XML parameter
 * document. One attribute text is taken from the document, cut at the separator and read by fixed
 * field positions. Broken XML, a missing element or a short list gives empty text instead of an
 * error, so each configured scheme yields one entry, in configuration order. The name functions
 * turn codes into words and fall back to the code itself.
 */
#include "SchemeInfo.h"

#include <cstdlib>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace sim {
namespace {

const char kStrategyParamElement[] = "STRATEGY_PARAM";
const char kBasicParamAttribute[] = "BasicParam";
constexpr char kBasicParamSeparator = '|';
constexpr int kFieldRunStrategy = 0;
constexpr int kFieldMarket = 6;
constexpr int kFieldCombi = 11;

// Empty fields are kept, because the callers read by position: "1||7" gives "1", "" and "7". Empty
// text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// A list that ends before `index` reads as an empty field.
std::string Field(const std::vector<std::string>& fields, int index) {
  return static_cast<std::size_t>(index) < fields.size() ? fields[index] : std::string();
}

}  // namespace

std::string BasicParamOfDocument(const std::string& document) {
  // rapidxml parses in place and needs text that is writable and ends in a null, hence the copy.
  // Its nodes point into this buffer, so the buffer must outlive them and the result is returned
  // as a string of its own.
  std::vector<char> buffer(document.begin(), document.end());
  buffer.push_back('\0');
  rapidxml::xml_document<> xml;
  try {
    xml.parse<0>(buffer.data());
  } catch (const rapidxml::parse_error&) {
    return std::string();
  }
  rapidxml::xml_node<>* root = xml.first_node();
  if (root == nullptr) return std::string();
  // Only a direct child of the root element is found, not one nested deeper.
  rapidxml::xml_node<>* strategy = root->first_node(kStrategyParamElement);
  if (strategy == nullptr) return std::string();
  rapidxml::xml_attribute<>* basic = strategy->first_attribute(kBasicParamAttribute);
  return basic == nullptr ? std::string() : std::string(basic->value(), basic->value_size());
}

std::vector<SchemeInfo> SchemesOfHostConfig(const host::HostConfig& config) {
  std::vector<SchemeInfo> schemes;
  for (const host::SchemeConfig& scheme : config.schemes) {
    SchemeInfo info;
    info.task_name = scheme.task_name;
    info.handle = scheme.handle;
    info.scheme_id = scheme.scheme_id;
    const std::vector<std::string> fields =
        SplitFields(BasicParamOfDocument(scheme.parameter_document), kBasicParamSeparator);
    // atoi turns an empty or non-numeric field into 0.
    info.run_strategy = std::atoi(Field(fields, kFieldRunStrategy).c_str());
    info.market = Field(fields, kFieldMarket);
    info.combi = Field(fields, kFieldCombi);
    schemes.push_back(info);
  }
  return schemes;
}

std::string MarketName(const std::string& market) {
  if (market == "1") return "Shanghai";
  if (market == "2") return "Shenzhen";
  if (market == "7") return "financial futures";
  return market.empty() ? "no market" : "market " + market;
}

std::string RunStrategyName(int run_strategy) {
  switch (run_strategy) {
    case 1: return "gather";
    case 2: return "price modifier";
    case 3: return "ratio modifier";
    case 4: return "quote-request answers";
  }
  // Other numbers are shown as they are; a scheme without readable parameters gives "run strategy
  // 0".
  return "run strategy " + std::to_string(run_strategy);
}

}  // namespace sim
