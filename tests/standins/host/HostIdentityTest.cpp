// Service 3303, the computer identity, through the host's service interface.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include "hostapi/ComputerIdentityLayout.h"
#include "hostapi/HostFunctions.h"
#include "identity/ComputerIdentityService.h"
#include "identity/MachineIdentity.h"
#include "message/MisuseReport.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "tasks/TaskTable.h"

namespace {

using hostapi::IMessage;

constexpr int kHandle = 1001;
constexpr int kSchemeId = 12;
const char kTaskName[] = "做市T1";  // GBK, as the plug-in passes it

// The request text exactly as the plug-in writes it.
std::string RequestText(int scheme_id, const std::string& task_name) {
  return std::string(hostapi::kIdentityRequestHead) + std::to_string(scheme_id) +
         hostapi::kIdentityRequestMiddle + task_name + hostapi::kIdentityRequestTail;
}

// Sets up a started task and a fixed machine identity, so the answer is known to the letter. Ask
// then goes the way a plug-in does: through the service interface to the registry, which hands the
// request to the identity service.
class HostIdentityTest : public ::testing::Test {
 protected:
  HostIdentityTest() : service_(&registry_, &misuse_) {
    host::TaskRecord record;
    record.handle = kHandle;
    record.scheme_id = kSchemeId;
    record.task_name = kTaskName;
    tasks_.Start(record);
    host::MachineIdentity identity{"10.9.8.7", "00-1A-2B-3C-4D-5E", "1A2B3C4D"};
    // The service keeps a pointer to the task table, so a task stopped later is seen as stopped.
    // The registry is filled after service_ was built around it, which works because service_
    // looks functions up when they are invoked.
    registry_.Register(hostapi::kFunctionComputerIdentity,
                       std::make_unique<host::ComputerIdentityService>(&tasks_, identity));
  }

  // Sends `text` in the in_param column; returns the result and the
  // out_param text of the answer.
  int Ask(const std::string& text, std::string* answer,
          const char* column = hostapi::kIdentityRequestColumn) {
    IMessage* request = service_.NewMessage(2);
    IMessage* reply = service_.NewMessage(2);
    // The request is built in a fixed order: start, declare the column, put its value, finish.
    // Only then is it sent.
    request->StartRequest();
    request->DeclareColumn(column, 'S', hostapi::kIdentityColumnWidth,
                           hostapi::kIdentityColumnScale);
    request->PutText(text.c_str());
    request->FinishRequest();
    int result = service_.InvokeService(request, reply, hostapi::kFunctionComputerIdentity,
                                        hostapi::kTimeoutComputerIdentityMs);
    // The answer is copied only on result 0, so a refused request leaves the caller's string as it
    // was. The copy must be made before the messages are released below.
    if (result == 0) *answer = reply->OpenReply()->ReadText(hostapi::kIdentityAnswerColumn);
    // Released as a plug-in must release them.
    for (hostapi::IMessage* message : {request, reply}) {
      // The buffer is taken from the message and released through it before the message destroys
      // itself; after that neither pointer may be used.
      message->ReleaseBuffer(message->TakeBuffer());
      message->Destroy();
    }
    return result;
  }

  // The table, the registry and the misuse report are declared before service_, so they exist
  // before it is built and outlive it.
  host::TaskTable tasks_;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_;
};

TEST_F(HostIdentityTest, AnswersAStartedTaskWithTheSchemataskElement) {
  std::string answer;
  ASSERT_EQ(0, Ask(RequestText(kSchemeId, kTaskName), &answer));
  EXPECT_EQ("<schematask ip=\"10.9.8.7\" mac=\"00-1A-2B-3C-4D-5E\" harddisk=\"1A2B3C4D\"/>",
            answer);
  // What the plug-in does with it: the top-level element and its attributes.
  std::vector<char> buffer(answer.begin(), answer.end());
  // rapidxml parses in place and needs a writable text ending in zero. The parsed nodes point into
  // this buffer, so it has to live as long as the document.
  buffer.push_back('\0');
  rapidxml::xml_document<> document;
  document.parse<0>(buffer.data());
  rapidxml::xml_node<>* element = document.first_node(hostapi::kIdentityElement);
  ASSERT_NE(nullptr, element);
  EXPECT_STREQ("10.9.8.7", element->first_attribute(hostapi::kIdentityIpAttribute)->value());
  EXPECT_STREQ("1A2B3C4D", element->first_attribute(hostapi::kIdentityDiskAttribute)->value());
  // The whole exchange, releasing the messages included, must not have been noted as misuse.
  EXPECT_EQ(0, misuse_.count());
}

// The `what` text also becomes the test's name, so it must be unique and made of letters, digits
// or underscores.
struct RefusedRequest {
  const char* what;
  std::string text;
  int result;
};

class HostIdentityRefusalTest : public HostIdentityTest,
                                public ::testing::WithParamInterface<RefusedRequest> {};

TEST_P(HostIdentityRefusalTest, IsRefused) {
  std::string answer = "untouched";
  EXPECT_EQ(GetParam().result, Ask(GetParam().text, &answer));
  EXPECT_EQ("untouched", answer);
}

// The first two requests are well formed but match no started task, which shows that scheme id and
// task name must both fit. The others cannot be read as a request. The case with "x" relies on the
// single digit of scheme id 0 standing at index 29, so a change to the request's head moves it.
INSTANTIATE_TEST_SUITE_P(
    Requests, HostIdentityRefusalTest,
    ::testing::Values(
        RefusedRequest{"OtherScheme", RequestText(kSchemeId + 1, kTaskName),
                       host::kIdentityUnknownTask},
        RefusedRequest{"OtherTask", RequestText(kSchemeId, "T2"), host::kIdentityUnknownTask},
        RefusedRequest{"NotXml", "schemaid=12", host::kIdentityMalformedRequest},
        RefusedRequest{"NoSchematask", " <in> </in>", host::kIdentityMalformedRequest},
        RefusedRequest{"NoSchemeId", " <in> <schematask  taskname=\"T1\"/> </in>",
                       host::kIdentityMalformedRequest},
        RefusedRequest{"SchemeIdNotANumber", RequestText(0, kTaskName).replace(29, 1, "x"),
                       host::kIdentityMalformedRequest},
        RefusedRequest{"Empty", "", host::kIdentityMalformedRequest}),
    [](const ::testing::TestParamInfo<RefusedRequest>& info) {
      return std::string(info.param.what);
    });

// The same request is answered while the task runs, so the stop alone makes the difference.
TEST_F(HostIdentityTest, RefusesATaskThatHasStopped) {
  tasks_.Stop(kHandle);
  std::string answer;
  EXPECT_EQ(host::kIdentityUnknownTask, Ask(RequestText(kSchemeId, kTaskName), &answer));
}

TEST_F(HostIdentityTest, RefusesARequestWithoutTheInParamColumn) {
  std::string answer;
  // The text itself is valid; only the column name differs, and that counts as a malformed
  // request.
  EXPECT_EQ(host::kIdentityMalformedRequest,
            Ask(RequestText(kSchemeId, kTaskName), &answer, "other_param"));
}

TEST(HostMachineIdentity, ValuesComeFromThisMachine) {
  host::MachineIdentity identity = host::ReadMachineIdentity();
  // A machine may have no address to report, so an empty value is accepted. One that is given must
  // be a dotted IPv4 address outside the loopback range.
  if (!identity.ip.empty()) {
    EXPECT_NE(0u, identity.ip.find("127.")) << identity.ip;
    EXPECT_EQ(3, std::count(identity.ip.begin(), identity.ip.end(), '.')) << identity.ip;
  }
  if (!identity.mac.empty()) {
    // Six pairs of characters and five dashes make 17. The length is asserted first because the
    // loop reads positions 2, 5, 8, 11 and 14.
    ASSERT_EQ(17u, identity.mac.size()) << identity.mac;
    for (std::size_t i = 2; i < identity.mac.size(); i += 3) EXPECT_EQ('-', identity.mac[i]);
  }
  std::ifstream machine_id("/etc/machine-id");
  std::string id;
  // The disk value is expected to be the first eight characters of the machine id in capitals. It
  // is checked only where that file exists and is long enough.
  if (machine_id >> id && id.size() >= 8) {
    std::string expected;
    for (char c : id.substr(0, 8)) expected += static_cast<char>(std::toupper(c));
    EXPECT_EQ(expected, identity.harddisk);
  }
}

}  // namespace
