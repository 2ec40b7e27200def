// Calling convention and symbol visibility of the functions that cross the
// boundary between the host and a plug-in.  These are properties of the
// binary interface itself, so this header is the one place outside the
// platform layer that tells the targets apart.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTCALL_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTCALL_H_

// The callee-cleans standard convention on 32-bit Windows; the platform's
// default convention everywhere else.
#if defined(_WIN32) && !defined(_WIN64)
#define VEXA_HOST_CALL __stdcall
#else
#define VEXA_HOST_CALL
#endif

// Marks a function exported from, or imported into, a shared library.
#if defined(_WIN32)
#define VEXA_HOST_EXPORT __declspec(dllexport)
#define VEXA_HOST_IMPORT __declspec(dllimport)
#else
#define VEXA_HOST_EXPORT __attribute__((visibility("default")))
#define VEXA_HOST_IMPORT
#endif

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTCALL_H_
