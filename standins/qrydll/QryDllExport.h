// Calling convention and export marking of the query library's entry points.
// The library is a stand-in of an outside component; this header is its own
// small OS layer: __stdcall on 32-bit Windows, the default convention
// elsewhere; exported names are undecorated (C linkage).
#ifndef STANDINS_QRYDLL_QRYDLLEXPORT_H_
#define STANDINS_QRYDLL_QRYDLLEXPORT_H_

#if defined(_WIN32) && !defined(_WIN64)
#define QRYDLL_CALL __stdcall
#else
#define QRYDLL_CALL
#endif

#if defined(_WIN32)
#define QRYDLL_EXPORT __declspec(dllexport)
#else
#define QRYDLL_EXPORT __attribute__((visibility("default")))
#endif

#endif  // STANDINS_QRYDLL_QRYDLLEXPORT_H_
