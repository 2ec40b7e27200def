// What the host tells a scheme task at its start: the scheme parameter
// packet (the parameter document of PvGetSchemaParameter) and the computer
// identity (host service 3303).
#ifndef STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMDEF_H_
#define STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMDEF_H_

#include <map>
#include <string>

#include "hostapi/IServiceInterface.h"

namespace rapidxml {
template <class Ch>
class xml_node;
}  // namespace rapidxml

// The general identifiers of a scheme: the attributes of the document's
// GENERAL_PARAM element of the same names.  Numbers are read like atoi.
struct SchemaCommParam {
  int L_SCHEMA_ID = 0;
  std::string VC_SCHEMA_NAME;
  int L_STRATEGY_ID = 0;
  int L_FUND_ID = 0;
  int L_ASSET_ID = 0;
  int L_BASECOMBI_ID = 0;
  int L_ADD_OPERATOR = 0;
  std::string VC_RUNTIME_PERIOD;
};

// The scheme parameter packet: fetched once per scheme start, then read.
// The document is a first element with the children ErrorMsg (code, msg),
// GENERAL_PARAM and STRATEGY_PARAM (one attribute per strategy parameter);
// names are compared exactly.
class CschemaParamPacket {
 public:
  // An empty packet: result 0, empty message, texts and parameter table.
  CschemaParamPacket() = default;
  CschemaParamPacket(const CschemaParamPacket&) = delete;
  CschemaParamPacket& operator=(const CschemaParamPacket&) = delete;

  // Fetches the document of the task `hostHandle` from the host and parses
  // it.  Returns 0; the host's non-zero result; the document's non-zero
  // ErrorMsg code; or -1 (not XML, a missing element).  Each failure is
  // logged as an ERROR record with the document's text.
  int LoadSchemaParam(int hostHandle);

  // Parses `text` into the packet.  Returns 0; the document's non-zero
  // ErrorMsg code (nothing but the result code and message changes); or -1.
  int parse(const std::string& text);

  // The ErrorMsg code of the document `text` (0: success) and, through
  // `message`, its msg attribute.  Returns -1 and logs an ERROR record when
  // the text is not XML or its first element has no ErrorMsg child
  // (`message` is then unchanged).  REQUIRES: message.
  int ParseErrorMsg(const std::string& text, std::string* message);

  // Fills the general parameters from the attributes of `element` (a
  // missing one reads as "" or 0) and traces them.  REQUIRES: element.
  void SetSchemaCommParam(const rapidxml::xml_node<char>* element);

  // The value of the strategy parameter `name`; "" when there is none.
  std::string GetParam(const std::string& name) const;

  // The ErrorMsg code and message of the last parse.
  int GetResultCode() const { return m_iResultCode; }
  const std::string& GetResultMsg() const { return m_szResultMsg; }
  // The general parameters of the last document that had them.
  const SchemaCommParam& GetSchemaCommParam() const { return m_commParam; }
  // All strategy parameters, by name.
  const std::map<std::string, std::string>& GetStrategyParams() const {
    return m_mapStrategyParam;
  }

 private:
  int m_iResultCode = 0;
  std::string m_szResultMsg;
  SchemaCommParam m_commParam;
  std::map<std::string, std::string> m_mapStrategyParam;
};

// The identity of the host's computer, carried by futures-exchange orders:
// IP address, MAC address and disk serial number.  Empty until
// getComputerInfo fills them; they stay empty when it fails.
class CcomputerInfo {
 public:
  // `service` is the host's service interface (not owned; may be null, and
  // then the identity stays empty).
  explicit CcomputerInfo(hostapi::IServiceInterface* service = nullptr)
      : m_pService(service) {}
  CcomputerInfo(const CcomputerInfo&) = delete;
  CcomputerInfo& operator=(const CcomputerInfo&) = delete;

  // Asks the host (service 3303) for the identity of the task `taskName`
  // (null reads as "") of the scheme `schemeId`.  A value the answer does
  // not carry keeps its text; a failed call changes nothing.  Both message
  // objects are released on every path.
  void getComputerInfo(int schemeId, const char* taskName);

  const std::string& GetIp() const { return m_szIp; }
  const std::string& GetMac() const { return m_szMac; }
  const std::string& GetDiskNo() const { return m_szDiskNo; }

 private:
  hostapi::IServiceInterface* const m_pService;
  std::string m_szIp;
  std::string m_szMac;
  std::string m_szDiskNo;
};

// The request text of the computer identity call:
//   " <in> <schematask  schemaid=\"" id "\" taskname=\"" name "\"/> </in>"
// with the task name escaped as an attribute value.
std::string ComputerIdentityRequestText(int schemeId, const std::string& taskName);

#endif  // STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMDEF_H_
