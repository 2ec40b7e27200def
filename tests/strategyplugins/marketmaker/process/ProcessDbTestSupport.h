// The fixture of the process tests against the trading database: the
// database client's fixture (scratch folder, demo day seeded through the
// stand-ins' code, the real query library stand-in) with a client of its
// own installed as the process-wide one, the host stand-in's service
// interface, orders written straight into the database file, and the
// database clock fixed at 10:00:00 of the demo day.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSDBTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSDBTESTSUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "DbClientTestSupport.h"
#include "OrderEvents.h"
#include "OrderTestSupport.h"
#include "dbclient/QrySQL.h"

namespace processtest {

// The demo day and the database clock of the fixture.
constexpr int kTradingDay = 20260105;
extern const char kDatabaseNow[];

// One row of tentrusts.
struct OrderRow {
  int serial = 0;
  int batch = 0;          // tentrustscombi serial, 0 when none
  int time = 0;           // hhmmss
  std::string code;       // vc_inter_code
  std::string market;
  int combi = 0;
  int operator_no = 0;
  std::string status;
};

// One row of tentrustscombi.
struct CombiOrderRow {
  int serial = 0;
  int report_serial = 0;
  std::string code;
  std::string market;
  int combi = 0;
};

class ProcessDbTest : public dbclienttest::DbClientTest {
 protected:
  ProcessDbTest();
  void SetUp() override;
  void TearDown() override;

  // Runs `sql` on the database file (fails the test on an error).
  void Exec(const std::string& sql);
  void InsertOrder(const OrderRow& row);
  void InsertCombiOrder(const CombiOrderRow& row);
  // The scheme's option codes in code order.
  std::vector<std::string> SchemeOptions(int scheme);
  // The values of a one-column query, in result order.
  std::vector<std::string> Column(const std::string& sql);

  // The host handle the processes of these tests are linked with.
  static constexpr int kHandle = 7;

  // The host's event-log entries so far (each checked to carry kHandle).
  std::vector<Event> Events() const;

  dbclienttest::ScopedVariable now_;
  TestHost testhost_;
  CQrySQL* client_ = nullptr;
};

}  // namespace processtest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSDBTESTSUPPORT_H_
