// Builds the scheme parameter document that PvGetSchemaParameter hands out:
//
//   <?xml version="1.0" encoding="GBK"?>
//   <SchemaParameter>
//     <ErrorMsg code=".." msg=".."/>
//     <GENERAL_PARAM L_SCHEMA_ID=".." .../>
//     <STRATEGY_PARAM BasicParam=".." .../>
//   </SchemaParameter>
//
// Values are escaped; their bytes (GBK) are kept.
#ifndef STANDINS_HOST_CONFIG_PARAMETERDOCUMENT_H_
#define STANDINS_HOST_CONFIG_PARAMETERDOCUMENT_H_

#include <string>
#include <utility>
#include <vector>

namespace host {

struct ParameterValues {
  int error_code = 0;
  std::string error_msg;
  // Attributes of GENERAL_PARAM and STRATEGY_PARAM, in document order.
  std::vector<std::pair<std::string, std::string>> general;
  std::vector<std::pair<std::string, std::string>> strategy;
};

std::string BuildParameterDocument(const ParameterValues& values);

// True when `name` is one of the eight attributes of GENERAL_PARAM.
bool IsGeneralParameterName(const std::string& name);

// True when `name` can be an XML attribute name: a letter or '_' followed
// by letters, digits, '_', '-' or '.'.
bool IsAttributeName(const std::string& name);

}  // namespace host

#endif  // STANDINS_HOST_CONFIG_PARAMETERDOCUMENT_H_
