/*
 * Answers an identity request in stages: take the text out of the packet, parse it as XML, then
 * check the scheme and task against the task table. The reply is written only after all three
 * succeed, so a refused request returns its error code with the reply untouched. The identity is
 * fixed at construction and is not read again per call.
 */
#include "identity/ComputerIdentityService.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "hostapi/ComputerIdentityLayout.h"
#include "hostapi/HostFunctions.h"
#include "text/XmlText.h"

namespace host {
namespace {

struct IdentityRequest {
  int scheme_id = 0;
  std::string task_name;
};

// The in_param text of the request's first row, or false.
bool FindRequestText(const Packet& request, std::string* text) {
  if (request.datasets.empty()) return false;
  const Dataset& dataset = request.datasets.front();
  int column = dataset.FindColumn(hostapi::kIdentityRequestColumn);
  if (column < 0 || dataset.rows.empty()) return false;
  const Row& row = dataset.rows.front();
  // The column index comes from the dataset, so it is checked against this row's own length as
  // well.
  if (static_cast<std::size_t>(column) >= row.size()) return false;
  // get_if yields null for a value of another type instead of throwing, so a non-text value counts
  // as a malformed request.
  const auto* value = std::get_if<std::string>(&row[column]);
  if (value == nullptr) return false;
  *text = *value;
  return true;
}

bool ParseDecimal(const char* text, int* value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  long parsed = std::strtol(text, &end, 10);
  // The end check refuses trailing characters, as in "12x". The range check matters where long has
  // 64 bits: 3000000000 parses there but does not fit an int.
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ParseRequest(const std::string& text, IdentityRequest* request) {
  // rapidxml parses in place, so it needs a writable, zero-terminated copy. Its nodes point into
  // this buffer, which is why the results are copied out before returning.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  rapidxml::xml_document<> document;
  try {
    document.parse<0>(buffer.data());
  } catch (const rapidxml::parse_error&) {
    return false;
  }
  rapidxml::xml_node<>* root = document.first_node(hostapi::kIdentityRequestRoot);
  if (root == nullptr) return false;
  rapidxml::xml_node<>* task = root->first_node(hostapi::kIdentityElement);
  if (task == nullptr) return false;
  rapidxml::xml_attribute<>* scheme = task->first_attribute(hostapi::kIdentitySchemeIdAttribute);
  rapidxml::xml_attribute<>* name = task->first_attribute(hostapi::kIdentityTaskNameAttribute);
  if (scheme == nullptr || name == nullptr) return false;
  // parse<0> puts a terminator after each value, so the attribute can be read as a C string.
  if (!ParseDecimal(scheme->value(), &request->scheme_id)) return false;
  request->task_name.assign(name->value(), name->value_size());
  return true;
}

}  // namespace

ComputerIdentityService::ComputerIdentityService(const TaskTable* tasks,
                                                 MachineIdentity identity)
    : tasks_(tasks), identity_(std::move(identity)) {}

int ComputerIdentityService::Handle(const ServiceCall&, const Packet& request,
                                    PacketWriter* reply) {
  std::string text;
  IdentityRequest parsed;
  if (!FindRequestText(request, &text) || !ParseRequest(text, &parsed)) {
    return kIdentityMalformedRequest;
  }
  if (!tasks_->IsStarted(parsed.scheme_id, parsed.task_name)) return kIdentityUnknownTask;
  // Escaping keeps a quote or ampersand in a value from ending the attribute early. A value that
  // could not be found appears as an empty attribute.
  std::string answer = std::string("<") + hostapi::kIdentityElement + " " +
                       hostapi::kIdentityIpAttribute + "=\"" +
                       EscapeXmlAttribute(identity_.ip) + "\" " +
                       hostapi::kIdentityMacAttribute + "=\"" +
                       EscapeXmlAttribute(identity_.mac) + "\" " +
                       hostapi::kIdentityDiskAttribute + "=\"" +
                       EscapeXmlAttribute(identity_.harddisk) + "\"/>";
  // The column has to be declared before its value is put, and Finish closes the one-row answer.
  reply->Begin();
  reply->DeclareColumn(hostapi::kIdentityAnswerColumn, hostapi::kColumnText,
                       hostapi::kIdentityColumnWidth, hostapi::kIdentityColumnScale);
  reply->PutText(answer.c_str());
  reply->Finish();
  return 0;
}

}  // namespace host
