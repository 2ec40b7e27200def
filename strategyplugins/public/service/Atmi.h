// The ATMI contract of the Tuxedo workstation client wtuxws32: the TPINIT
// record, the error numbers and flags the system meets, and the types of the
// twelve entry points as they are looked up by name.  C linkage, undecorated
// names, __stdcall on 32-bit Windows; `long` is the C long.
#ifndef STRATEGYPLUGINS_PUBLIC_SERVICE_ATMI_H_
#define STRATEGYPLUGINS_PUBLIC_SERVICE_ATMI_H_

// The calling convention of the entry points (the callee cleans the stack on
// 32-bit Windows, the default convention elsewhere).
#if defined(_WIN32) && !defined(_WIN64)
#define ATMI_CALL __stdcall
#else
#define ATMI_CALL
#endif

// Lengths of the texts of TPINIT, including their terminating NUL.
constexpr int kTpInitTextSize = 32;

// The record handed to tpinit: four 32-byte texts, then three longs.  The
// application data, when any, follows the record in the same buffer.
struct TPINIT {
  char usrname[kTpInitTextSize];
  char cltname[kTpInitTextSize];
  char passwd[kTpInitTextSize];
  char grpname[kTpInitTextSize];
  long flags;
  long datalen;
  long data;
};

// Error numbers (tperrno / gettperrno).
constexpr int TPEABORT = 1;
constexpr int TPEBADDESC = 2;
constexpr int TPEBLOCK = 3;
constexpr int TPEINVAL = 4;
constexpr int TPELIMIT = 5;
constexpr int TPENOENT = 6;
constexpr int TPEOS = 7;
constexpr int TPEPERM = 8;
constexpr int TPEPROTO = 9;
constexpr int TPESVCERR = 10;
constexpr int TPESVCFAIL = 11;
constexpr int TPESYSTEM = 12;
constexpr int TPETIME = 13;
constexpr int TPETRAN = 14;
constexpr int TPGOTSIG = 15;
constexpr int TPEITYPE = 17;
constexpr int TPEOTYPE = 18;

// TPINIT flags.
constexpr long TPMULTICONTEXTS = 0x20;

// Flags of tpcall, tpacall and tpgetrply.
constexpr long TPNOBLOCK = 0x00000001;
constexpr long TPNOREPLY = 0x00000004;
constexpr long TPNOTRAN = 0x00000008;
constexpr long TPNOTIME = 0x00000020;
constexpr long TPGETANY = 0x00000080;
constexpr long TPNOCHANGE = 0x00000100;

// Results of tpchkauth.
constexpr int TPNOAUTH = 0;
constexpr int TPSYSAUTH = 1;
constexpr int TPAPPAUTH = 2;

// The entry points, in the order they are bound.
extern "C" {
typedef int(ATMI_CALL* TpInitFunc)(TPINIT* tpinfo);
typedef int(ATMI_CALL* TpTermFunc)(void);
typedef int(ATMI_CALL* TpChkAuthFunc)(void);
typedef void(ATMI_CALL* TpFreeFunc)(char* ptr);
typedef char*(ATMI_CALL* TpAllocFunc)(const char* type, const char* subtype, long size);
typedef int(ATMI_CALL* TpCallFunc)(const char* svc, char* idata, long ilen, char** odata,
                                   long* olen, long flags);
typedef int(ATMI_CALL* TpACallFunc)(const char* svc, char* data, long len, long flags);
typedef int(ATMI_CALL* TpGetRplyFunc)(int* cd, char** data, long* len, long flags);
typedef int(ATMI_CALL* GetTpErrnoFunc)(void);
typedef char*(ATMI_CALL* TpStrErrorFunc)(int err);
typedef long(ATMI_CALL* GetTpUrcodeFunc)(void);
typedef int(ATMI_CALL* TuxPutEnvFunc)(const char* string);
}

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_ATMI_H_
