// A query library that exports every entry point but reLinkDb, for the
// client's binding check.  None of them is ever called.
extern "C" {

#define FAKE_EXPORT __attribute__((visibility("default")))

FAKE_EXPORT int connectDb(const char*, const char*, const char*, char*, int) { return -1; }
FAKE_EXPORT int fetchSql(int, const char*, char**) { return -1; }
FAKE_EXPORT int executeSql(int, const char*, char*, int) { return -1; }
FAKE_EXPORT int disConnectDb(int) { return -1; }
FAKE_EXPORT void deleteP(char*) {}
FAKE_EXPORT int fetchSqlEx(int, const char*, char**, int) { return -1; }
FAKE_EXPORT int batchExecuteSql(int, const char*, char*, int) { return -1; }
FAKE_EXPORT int executeSqlEx(int, const char*, char*, int) { return -1; }
FAKE_EXPORT int commit(int, char*, int) { return -1; }
FAKE_EXPORT int rollback(int, char*, int) { return -1; }
FAKE_EXPORT int fetchSqlIF2(int, const char*, char**) { return -1; }
FAKE_EXPORT int fetchSqlExIF2(int, const char*, char**, int) { return -1; }

}  // extern "C"
