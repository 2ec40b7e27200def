#include "commparam/CommParamDef.h"

#include <utility>

#include "common/ResultCodes.h"
#include "hostapi/HostMessagePair.h"
#include "textread/LeadingInteger.h"
#include "textread/XmlAttributeText.h"
#include "commparam/XmlDocumentText.h"
#include "hostapi/ComputerIdentityLayout.h"
#include "hostapi/HostFunctions.h"
#include "hostapi/SchemaParameterLayout.h"
#include "hostapi/openapi.h"
#include "log/Logging.h"

// An ERROR record whose source line is fixed: operators and their tools
// know these records by file and line.
#define COMMPARAM_ERROR_AT(line) LogRecord(__FILE__, (line), LogLevel::kError).stream()

namespace {

// Source lines of the packet's records.
const int kLineNoErrorMsg = 33;
const int kLineCommParam = 205;
const int kLineHostCallFailed = 244;
const int kLineDocument = 247;
const int kLineParseFailed = 252;
const int kLineNoGeneralParam = 276;
const int kLineNoStrategyParam = 285;
const int kLineStrategyParam = 296;
// Source lines of the computer identity's records.
const int kLineNoSchemaTask = 1148;
const int kLineIdentity = 1164;
const int kLineIdentityError = 1189;

// The error records append the whole text received to these messages, so the document that failed
// can be read in the log.
const char kHostCallFailed[] = "调用接口PvGetSchemaParameter获取方案参数失败！";
const char kParseFailed[] = "解析方案参数失败！";
const char kNoErrorMsg[] = "策略参数返回结果有错误，没有节点ErrorMsg:";
const char kNoGeneralParam[] = "策略参数返回结果有错误，没有节点GENERAL_PARAM";
const char kNoStrategyParam[] = "策略参数返回结果有错误，没有节点STRATEGY_PARAM";
const char kCommParamTrace[] = "策略通用参数:";
const char kStrategyParamTrace[] = "策略参数:";
const char kTraceSeparator = '|';
const char kNameValueSeparator = '=';

const char kNoSchemaTask[] = "没有schematask节点；";
const char kIdentityError[] = "getComputerInfo Error! ";
// The pieces of one trace record: scheme 12 with task T starts as "getComputerInfo(12,T) ip=",
// followed by the three identity values.
const char kIdentityTraceOpen[] = "getComputerInfo(";
const char kIdentityTraceComma[] = ",";
const char kIdentityTraceIp[] = ") ip=";
const char kIdentityTraceMac[] = ";mac=";
const char kIdentityTraceDisk[] = ";diskNo=";

// Copies the attribute `name` of `node` into *value when it is present.
void CopyAttributeIfPresent(const rapidxml::xml_node<>* node, const char* name,
                            std::string* value) {
  // An absent attribute leaves *value as it was, while one that is present but empty clears it.
  // The explicit size means the copy does not depend on a terminating zero.
  const rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
  if (attribute != nullptr) value->assign(attribute->value(), attribute->value_size());
}

}  // namespace

// A non-zero result is the host call's own code, the code inside the document, or kResultFailed
// for a document that lacks a required node. Parsing is not tried when the host call failed.
int CschemaParamPacket::LoadSchemaParam(int hostHandle) {
  char* hostText = nullptr;
  int result = PvGetSchemaParameter(hostHandle, &hostText);
  // The text is copied before the result is looked at and handed back to
  // the host whatever the result.
  const std::string text = hostText != nullptr ? hostText : "";
  PvFree(&hostText);
  if (result != kResultOk) {
    COMMPARAM_ERROR_AT(kLineHostCallFailed) << kHostCallFailed << text;
    return result;
  }
  LOG_DEBUG_AT(kLineDocument) << text;
  result = parse(text);
  if (result != kResultOk) {
    COMMPARAM_ERROR_AT(kLineParseFailed) << kParseFailed << text;
    return result;
  }
  return kResultOk;
}

// Returns the document's own error code, with its text in *message. Without the node it returns
// kResultFailed and leaves *message untouched.
int CschemaParamPacket::ParseErrorMsg(const std::string& text, std::string* message) {
  XmlDocumentText xml;
  const rapidxml::xml_node<>* errorMsg = nullptr;
  if (xml.Parse(text)) {
    const rapidxml::xml_node<>* root = xml.FirstElement();
    if (root != nullptr) errorMsg = root->first_node(hostapi::kErrorMsgElement);
  }
  // Unparsable text, a document without a root and a root without the node all arrive here and
  // leave the same record.
  if (errorMsg == nullptr) {
    COMMPARAM_ERROR_AT(kLineNoErrorMsg) << kNoErrorMsg << text;
    return kResultFailed;
  }
  *message = AttributeText(errorMsg, hostapi::kErrorMessageAttribute);
  return LeadingInteger(AttributeText(errorMsg, hostapi::kErrorCodeAttribute).c_str());
}

// Reads the error node, the general node and the strategy node in that order and stops at the
// first problem. A missing general or strategy node returns kResultFailed while m_iResultCode
// stays 0, since that member holds only what ParseErrorMsg returned.
int CschemaParamPacket::parse(const std::string& text) {
  m_iResultCode = ParseErrorMsg(text, &m_szResultMsg);
  if (m_iResultCode != kResultOk) return m_iResultCode;

  // The text is parsed a second time because the document used by ParseErrorMsg ended with that
  // call, and its nodes with it.
  XmlDocumentText xml;
  const rapidxml::xml_node<>* root = xml.Parse(text) ? xml.FirstElement() : nullptr;
  const rapidxml::xml_node<>* general =
      root != nullptr ? root->first_node(hostapi::kGeneralParamElement) : nullptr;
  if (general == nullptr) {
    COMMPARAM_ERROR_AT(kLineNoGeneralParam) << kNoGeneralParam << text;
    return kResultFailed;
  }
  // The common fields are replaced before the strategy node is looked for, so they are already new
  // when that node turns out to be missing.
  SetSchemaCommParam(general);

  // Here root cannot be null, because general was found beneath it.
  const rapidxml::xml_node<>* strategy = root->first_node(hostapi::kStrategyParamElement);
  if (strategy == nullptr) {
    COMMPARAM_ERROR_AT(kLineNoStrategyParam) << kNoStrategyParam << text;
    return kResultFailed;
  }
  // Emptied first, so that parameters of an earlier document do not linger; emplace below would
  // otherwise keep their old values.
  m_mapStrategyParam.clear();
  // Parameters are attributes, not child elements: a node with a="1" and b="2" gives two entries,
  // a with 1 and b with 2.
  for (const rapidxml::xml_attribute<>* attribute = strategy->first_attribute();
       attribute != nullptr; attribute = attribute->next_attribute()) {
    std::string name(attribute->name(), attribute->name_size());
    std::string value(attribute->value(), attribute->value_size());
    LOG_DEBUG_AT(kLineStrategyParam) << kStrategyParamTrace << name << kNameValueSeparator
                                     << value;
    // A repeated name keeps its first value.
    m_mapStrategyParam.emplace(std::move(name), std::move(value));
  }
  return kResultOk;
}

void CschemaParamPacket::SetSchemaCommParam(const rapidxml::xml_node<char>* element) {
  SchemaCommParam& param = m_commParam;
  // The temporary string returned by AttributeText lives until the end of the full expression, so
  // its c_str() is valid throughout the LeadingInteger call. The same holds for the other numbers
  // below.
  param.L_SCHEMA_ID = LeadingInteger(AttributeText(element, hostapi::kGeneralSchemaId).c_str());
  param.VC_SCHEMA_NAME = AttributeText(element, hostapi::kGeneralSchemaName);
  param.L_FUND_ID = LeadingInteger(AttributeText(element, hostapi::kGeneralFundId).c_str());
  param.L_ASSET_ID = LeadingInteger(AttributeText(element, hostapi::kGeneralAssetId).c_str());
  param.L_BASECOMBI_ID =
      LeadingInteger(AttributeText(element, hostapi::kGeneralBaseCombiId).c_str());
  param.L_ADD_OPERATOR =
      LeadingInteger(AttributeText(element, hostapi::kGeneralAddOperator).c_str());
  param.L_STRATEGY_ID =
      LeadingInteger(AttributeText(element, hostapi::kGeneralStrategyId).c_str());
  param.VC_RUNTIME_PERIOD = AttributeText(element, hostapi::kGeneralRuntimePeriod);
  LOG_DEBUG_AT(kLineCommParam) << kCommParamTrace << param.L_SCHEMA_ID << kTraceSeparator
                               << param.VC_SCHEMA_NAME << kTraceSeparator << param.L_FUND_ID
                               << kTraceSeparator << param.L_ASSET_ID << kTraceSeparator
                               << param.L_BASECOMBI_ID << kTraceSeparator
                               << param.L_ADD_OPERATOR << kTraceSeparator
                               << param.L_STRATEGY_ID;
}

// An unknown name and a parameter with an empty value both give an empty string, so a caller
// cannot tell them apart.
std::string CschemaParamPacket::GetParam(const std::string& name) const {
  auto found = m_mapStrategyParam.find(name);
  return found != m_mapStrategyParam.end() ? found->second : std::string();
}

// The task name is escaped because it stands inside an attribute, where a quote or an ampersand
// would break the XML. The scheme number is plain digits and needs no escaping.
std::string ComputerIdentityRequestText(int schemeId, const std::string& taskName) {
  return hostapi::kIdentityRequestHead + std::to_string(schemeId) +
         hostapi::kIdentityRequestMiddle + EscapeXmlAttributeValue(taskName) +
         hostapi::kIdentityRequestTail;
}

// Returns no result: a caller sees the outcome only in m_szIp, m_szMac and m_szDiskNo, which keep
// their former values on every early return.
void CcomputerInfo::getComputerInfo(int schemeId, const char* taskName) {
  if (m_pService == nullptr) return;
  // A null task name is sent as an empty one, since a std::string cannot be built from null.
  const std::string name = taskName != nullptr ? taskName : "";
  // Both messages are released when `messages` goes out of scope, the
  // request first, on every path below.
  HostMessagePair messages(m_pService);
  if (!messages.ok()) return;
  hostapi::IMessage* request = messages.request();
  request->StartRequest();
  // The request is a single row with one text column, which carries the whole XML request.
  request->DeclareColumn(hostapi::kIdentityRequestColumn, hostapi::kColumnText,
                         hostapi::kIdentityColumnWidth, hostapi::kIdentityColumnScale);
  request->PutText(ComputerIdentityRequestText(schemeId, name).c_str());
  request->FinishRequest();
  if (m_pService->InvokeService(request, messages.reply(), hostapi::kFunctionComputerIdentity,
                                hostapi::kTimeoutComputerIdentityMs) != kResultOk) {
    return;
  }

  hostapi::IReplyReader* reader = messages.reply()->OpenReply();
  const char* answerText =
      reader != nullptr ? reader->ReadText(hostapi::kIdentityAnswerColumn) : nullptr;
  // The reader's text lasts only until its next call: copied at once.
  const std::string answer = answerText != nullptr ? answerText : "";
  XmlDocumentText xml;
  // The reader is tested first, so Parse runs only when a reply could be opened; a null answer
  // text reaches it as an empty string.
  if (reader == nullptr || !xml.Parse(answer)) {
    LOG_DEBUG_AT(kLineIdentityError) << kIdentityError;
    return;
  }
  // Searched directly under the document, so the element has to be at the top level, unlike the
  // parameter nodes, which parse looks for beneath the root.
  const rapidxml::xml_node<>* task = xml.document().first_node(hostapi::kIdentityElement);
  if (task == nullptr) {
    COMMPARAM_ERROR_AT(kLineNoSchemaTask) << kNoSchemaTask << answer;
    return;
  }
  // Each attribute is taken on its own, so an answer with only some of them updates those and the
  // trace below shows the older values of the rest.
  CopyAttributeIfPresent(task, hostapi::kIdentityIpAttribute, &m_szIp);
  CopyAttributeIfPresent(task, hostapi::kIdentityMacAttribute, &m_szMac);
  CopyAttributeIfPresent(task, hostapi::kIdentityDiskAttribute, &m_szDiskNo);
  LOG_DEBUG_AT(kLineIdentity) << kIdentityTraceOpen << schemeId << kIdentityTraceComma << name
                              << kIdentityTraceIp << m_szIp << kIdentityTraceMac << m_szMac
                              << kIdentityTraceDisk << m_szDiskNo;
}
