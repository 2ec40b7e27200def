// executeSql's statements and blocks, the transaction entry points, and the
// injected faults with the re-link that follows them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qrydll/LoadedQrydll.h"
#include "qrydll/QryDllApi.h"

namespace qrydll_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The tests share a table of two keyed rows, and reuse of a key is their usual way to make a
// statement fail. Faults are set without naming a context, so they belong to the library and would
// outlast the test that set them.
class QrydllTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Qrydll().error, "");
    db_.Run(
        "create table slots (k INTEGER primary key, v VARCHAR2(8));"
        "insert into slots values (1, 'a'), (2, 'b');");
    context_ = db_.Connect();
  }
  void TearDown() override {
    // Clears every kind of fault, so that one left unused cannot strike in the next test.
    for (int kind = 1; kind <= 4; ++kind) Qrydll().qrydllSetFault(kind, 0, 0);
    Qrydll().disConnectDb(context_);
  }
  // Reads through the test's own context, which also sees changes not yet committed. To prove a
  // commit, a test has to read through a second context.
  Rows Slots() { return FetchRows(context_, "select k, v from slots order by k"); }

  TestDatabase db_;
  int context_ = -1;
};

TEST_F(QrydllTransaction, BlockRunsAllOrNothing) {
  std::string error;
  // The second update breaks the key: the first one is undone too.
  EXPECT_EQ(Execute(context_,
                    "begin update slots t set t.v = 'x' where t.k = 1;"
                    "update slots t set t.k = 1 where t.k = 2;commit; end;",
                    &error),
            -1);
  // Moving key 2 onto key 1 is the duplicate. Slot 1 must still read 'a', although its own update
  // had been accepted.
  EXPECT_EQ(error.rfind("ORA-00001", 0), 0u) << error;
  EXPECT_EQ(Slots(), (Rows{{"1", "a"}, {"2", "b"}}));
  // A statement that cannot compile: nothing runs.
  EXPECT_EQ(Execute(context_,
                    "begin update slots set v = 'x' where k = 1;update nowhere set v = 1;commit;end;",
                    &error),
            -942);
  EXPECT_EQ(Slots(), (Rows{{"1", "a"}, {"2", "b"}}));
  // Outside the supported shape: refused, nothing runs.
  EXPECT_EQ(Execute(context_, "begin update slots set v = 'x' where k = 1; end;", &error), -900);
  EXPECT_EQ(Slots(), (Rows{{"1", "a"}, {"2", "b"}}));

  ASSERT_EQ(Execute(context_,
                    "begin update slots t set t.v = 'x' where t.k = 1;"
                    "update slots t set t.v = 'y' where t.k = 2;commit; end;",
                    &error),
            0)
      << error;
  EXPECT_EQ(Slots(), (Rows{{"1", "x"}, {"2", "y"}}));
  // Committed: another context sees it.
  int other = db_.Connect();
  EXPECT_EQ(FetchRows(other, "select v from slots where k = 2"), (Rows{{"y"}}));
  Qrydll().disConnectDb(other);
}

TEST_F(QrydllTransaction, PlainStatementsCommitAtOnce) {
  std::string error;
  ASSERT_EQ(Execute(context_, "insert into slots (k, v) values (3, 'c')", &error), 0) << error;
  ASSERT_EQ(Execute(context_, "delete from slots a where a.k = 1", &error), 0) << error;
  int other = db_.Connect();
  // The second context finds the insert and the delete without any commit having been sent.
  EXPECT_EQ(FetchRows(other, "select k from slots order by k"), (Rows{{"2"}, {"3"}}));
  Qrydll().disConnectDb(other);
  EXPECT_EQ(Execute(context_, "commit", &error), 0);
  // A bare commit succeeds with nothing pending, but extra words after it make it an invalid
  // statement.
  EXPECT_EQ(Execute(context_, "commit now", &error), -900);
}

TEST_F(QrydllTransaction, ExStatementsWaitForCommitOrRollback) {
  char error[256] = {};
  ASSERT_EQ(Qrydll().executeSqlEx(context_, "update slots set v = 'p' where k = 1", error,
                                  sizeof error),
            0)
      << error;
  ASSERT_EQ(Qrydll().executeSqlEx(context_, "update slots set v = 'q' where k = 2", error,
                                  sizeof error),
            0)
      << error;
  // Both changes are visible here before any commit, because Slots uses the context that made
  // them.
  EXPECT_EQ(Slots(), (Rows{{"1", "p"}, {"2", "q"}}));
  EXPECT_EQ(Qrydll().rollback(context_, error, sizeof error), 0);
  EXPECT_EQ(Slots(), (Rows{{"1", "a"}, {"2", "b"}}));

  ASSERT_EQ(Qrydll().executeSqlEx(context_, "update slots set v = 'p' where k = 1", error,
                                  sizeof error),
            0);
  // A failing statement undoes only itself; the transaction stays.
  EXPECT_EQ(Qrydll().executeSqlEx(context_, "insert into slots values (2, 'dup')", error,
                                  sizeof error),
            -1);
  EXPECT_EQ(Qrydll().commit(context_, error, sizeof error), 0);
  // Slot 1 keeps the 'p' from before the failed insert. Slot 2 is 'b', since its 'q' went with the
  // rollback.
  EXPECT_EQ(Slots(), (Rows{{"1", "p"}, {"2", "b"}}));
  EXPECT_EQ(Qrydll().commit(context_, error, sizeof error), 0);  // nothing pending

  // Unlike separate executeSqlEx calls, a batch stands or falls as a whole: the duplicate key 1
  // also undoes the 'm', and slot 1 stays 'p'.
  EXPECT_EQ(Qrydll().batchExecuteSql(context_,
                                     "update slots set v = 'm' where k = 1; "
                                     "insert into slots values (1, 'dup');",
                                     error, sizeof error),
            -1);
  EXPECT_EQ(Slots(), (Rows{{"1", "p"}, {"2", "b"}}));
  EXPECT_EQ(Qrydll().batchExecuteSql(context_,
                                     "update slots set v = 'm' where k = 1; "
                                     "insert into slots values (3, 'n');",
                                     error, sizeof error),
            0)
      << error;
  EXPECT_EQ(Slots(), (Rows{{"1", "m"}, {"2", "b"}, {"3", "n"}}));
  // A number that belongs to no open context is answered with an error code.
  EXPECT_EQ(Qrydll().commit(99999, error, sizeof error), -1012);
}

TEST_F(QrydllTransaction, InjectedFetchFaultThenRelink) {
  // The arguments are the kind of call, how many times it fails, and the negated Oracle number it
  // fails with. The single failure is used up by the Fetch below, so the read after the re-link
  // works.
  ASSERT_EQ(Qrydll().qrydllSetFault(kQrydllFaultFetch, 1, -3113), 0);
  std::string text;
  EXPECT_EQ(Fetch(context_, "select k from slots", &text), -3113);
  EXPECT_EQ(text.rfind("ORA-03113: end-of-file on communication channel", 0), 0u) << text;
  char error[256] = {};
  EXPECT_EQ(Qrydll().reLinkDb(context_, error, sizeof error), 0) << error;
  EXPECT_EQ(Slots(), (Rows{{"1", "a"}, {"2", "b"}}));
}

TEST_F(QrydllTransaction, InjectedExecuteAndRelinkFaults) {
  // Two failures are set. The first Execute takes one, the re-links in between leave the count
  // alone, and the second Execute takes the other, so the third one runs. That one needs no
  // further re-link.
  ASSERT_EQ(Qrydll().qrydllSetFault(kQrydllFaultExecute, 2, -28), 0);
  ASSERT_EQ(Qrydll().qrydllSetFault(kQrydllFaultRelink, 1, -12541), 0);
  std::string error;
  EXPECT_EQ(Execute(context_, "update slots set v = 'z'", &error), -28);
  EXPECT_EQ(error.rfind("ORA-00028: your session has been killed", 0), 0u) << error;
  char buffer[256] = {};
  EXPECT_EQ(Qrydll().reLinkDb(context_, buffer, sizeof buffer), -12541);
  EXPECT_EQ(std::string(buffer).rfind("ORA-12541", 0), 0u) << buffer;
  // The re-link fault was set for one call only, so the same call now succeeds.
  EXPECT_EQ(Qrydll().reLinkDb(context_, buffer, sizeof buffer), 0) << buffer;
  EXPECT_EQ(Execute(context_, "update slots set v = 'z'", &error), -28);
  EXPECT_EQ(Execute(context_, "update slots set v = 'z'", &error), 0) << error;
  // The update has no where clause, so its one successful run changes both rows.
  EXPECT_EQ(Slots(), (Rows{{"1", "z"}, {"2", "z"}}));

  EXPECT_EQ(Qrydll().qrydllSetFault(kQrydllFaultConnect, 1, -12541), 0);
  std::string connect_error;
  // Connect returns a context or -1, whatever the cause. The Oracle number is found only in the
  // message.
  EXPECT_EQ(Connect(db_.path(), kTestUser, kTestPassword, &connect_error), -1);
  EXPECT_EQ(connect_error.rfind("ORA-12541", 0), 0u);
  // Refused settings: an unknown kind, a code that is not negative, and a negative count.
  EXPECT_EQ(Qrydll().qrydllSetFault(9, 1, -3113), -1);
  EXPECT_EQ(Qrydll().qrydllSetFault(kQrydllFaultFetch, 1, 5), -1);
  EXPECT_EQ(Qrydll().qrydllSetFault(kQrydllFaultFetch, -1, -3113), -1);
}

TEST_F(QrydllTransaction, RelinkReopensTheSameFileAsTheSameAccount) {
  const std::string moved = db_.path() + ".moved";
  // Moving the file away makes the re-link fail while the context itself stays known.
  ASSERT_EQ(std::rename(db_.path().c_str(), moved.c_str()), 0);
  char buffer[256] = {};
  EXPECT_EQ(Qrydll().reLinkDb(context_, buffer, sizeof buffer), -12154);
  std::string text;
  // The failed re-link leaves the context without a connection, so fetches report -3114 until a
  // later re-link succeeds. The same context number serves for that, once the file is back.
  EXPECT_EQ(Fetch(context_, "select k from slots", &text), -3114);
  EXPECT_EQ(text.rfind("ORA-03114: not connected to ORACLE", 0), 0u);
  ASSERT_EQ(std::rename(moved.c_str(), db_.path().c_str()), 0);
  EXPECT_EQ(Qrydll().reLinkDb(context_, buffer, sizeof buffer), 0) << buffer;
  EXPECT_EQ(Slots(), (Rows{{"1", "a"}, {"2", "b"}}));

  // The account's password changed meanwhile: the old logon is no longer good.
  db_.Run("update vexa_db_account set vc_password_hash = 'changed'");
  // A re-link checks the logon again against the account table, so an open context does not keep
  // its access after the stored hash changes.
  EXPECT_EQ(Qrydll().reLinkDb(context_, buffer, sizeof buffer), -1017);
}

}  // namespace
}  // namespace qrydll_test
