// The texts of the database client's legacy-log messages and of its query
// wrapper's record and event-log entry, each written once here.  Texts with a conversion take their values printf-style.  No
// message ever carries a password, plain or enciphered.
#ifndef STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCLIENTMESSAGES_H_
#define STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCLIENTMESSAGES_H_

// Oracle home (debug).
inline constexpr char kMsgOracleHome[] = "ORACLE_HOME环境变量=%s";
inline constexpr char kMsgNoOracleHome[] = "未配置ORACLE_HOME环境变量";

// Binding of the query library (error).
inline constexpr char kMsgLoadLibraryFailed[] = "Load qrydll.dll ERROR!";
// "Get " + entry point + " ERROR!".
inline constexpr char kMsgEntryPointMissing[] = "Get %s ERROR!";
inline constexpr char kMsgInitImpProcsFailed[] = "InitImpProcs ERROR!";
// Out text of Fetch and Execute, and the connection's failure reason, when
// the library is not bound.
inline constexpr char kTextLibraryNotBound[] = "qrydll.dll未加载";

// Reading the configuration.
inline constexpr char kMsgReadingDbConfig[] = "从配置文件读取数据库配置:%s";  // debug
inline constexpr char kMsgReadDbConfigFailed[] =
    "[CQrySQL::Connect]读取数据库配置失败，配置文件:%s!";  // error
inline constexpr char kMsgConfigFileError[] =
    "[CQrySQL::Connect]打开配置文件if-config.xml错误！";  // error
inline constexpr char kMsgWritingCipherPassword[] = "[CQrySQL::Connect]回填密文密码";  // debug
inline constexpr char kMsgWritingPasswordKey[] = "[CQrySQL::Connect]回填密钥";  // debug
inline constexpr char kMsgConfigWriteFailed[] = "[CQrySQL::Connect]打开文件流错误";  // debug

// Contexts.
inline constexpr char kMsgConnecting[] = "开始连接数据库!";  // debug
inline constexpr char kMsgConnectFailed[] = "terrible Error %s 数据库连接失败!!!";  // error
inline constexpr char kMsgConnected[] = "连接数据库成功，上下文索引%d";  // debug
inline constexpr char kMsgReleased[] = "释放数据库连接上下文 %d成功！";  // debug
inline constexpr char kMsgReleaseFailed[] = "释放数据库连接上下文 %d失败！";  // debug

// Versions.
inline constexpr char kMsgServerVersionFailed[] =
    "[CQrySQL::Connect]无法获取数据库服务器版本号%s!";  // error
inline constexpr char kMsgServerVersion[] = "[CQrySQL::Connect]数据库服务器的版本号为:%s";  // warn
inline constexpr char kMsgNoClientVersion[] =
    "[CQrySQL::Connect]无法获取数据库的客户端版本可能没装sqlplus或未以管理员权限启动套利服服务器 %s";  // warn
inline constexpr char kMsgClientVersion[] = "[CQrySQL::Connect]数据库的客户端版本为:%s";  // warn
inline constexpr char kMsgVersionsMatch[] = "[CQrySQL::Connect]数据库前后台版本一致";  // warn
inline constexpr char kMsgVersionsDiffer[] =
    "[CQrySQL::Connect]重要：数据库前后台版本不一致，继续运行会产生风险";  // error

// Privileged account (error).
inline constexpr char kMsgPrivilegedAccountFailed[] =
    "[CQrySQL::Connect]无法获取数据库大权限用户名和密码:%s!";

// The error text of a lookup whose statement ran but gave no row (or no
// such column).
inline constexpr char kTextLookupWithoutRow[] = "查询结果为空";

// Communication errors (debug).  The first one ends with a line feed.
inline constexpr char kMsgCommunicationError[] = "通讯错误，错误代码, 重新连接DB\n";
inline constexpr char kMsgRelinked[] = "重新连接数据库已成功!";
inline constexpr char kMsgRelinkFailed[] =
    " 重试后仍然无法连接到数据库,错误信息：%s，请检查数据库连接配置、网络连接或数据库状态";

// A query whose statement failed or whose document did not decode (debug;
// the query wrapper writes the ERROR record).
inline constexpr char kMsgQueryFailed[] = "[CRecordSet::Query]查询失败:%s";

// The query wrapper's own event-log entry (type failure, no prefix), which
// it writes through PvWriteEventLog itself; the plug-in's other entries about
// a failed query carry the same title.
inline constexpr char kTitleQueryError[] = "查询出错";
inline constexpr char kTextQueryWrapperError[] = "查询出现错误，请查看日志";

// The query wrapper's ERROR record: this text followed by the statement.
inline constexpr char kTextRunQueryError[] = "查询出错，sql = ";

#endif  // STRATEGYPLUGINS_PUBLIC_DBCLIENT_DBCLIENTMESSAGES_H_
