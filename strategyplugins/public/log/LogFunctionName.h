// The name a DEBUG record gives its calling function, taken from the
// compiler's __PRETTY_FUNCTION__ text when the record is formed.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_LOGFUNCTIONNAME_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_LOGFUNCTIONNAME_H_

// Finds the qualified function name inside `pretty_function`: the return
// type, the parameter list, the qualifiers after it and a trailing
// "[with ...]" are left out; namespaces, classes and template arguments of
// the scope stay:
//   "int CMainProcess::ParseSchemaInParam(const char*)"
//       -> "CMainProcess::ParseSchemaInParam"
//   "void OnLoad(void*)" -> "OnLoad"
// A lambda keeps its enclosing function: "CMainProcess::Run()::<lambda()>".
// Returns a pointer into `pretty_function` and stores the name's length in
// `*length`.  A text that has no parameter list is returned whole; a null
// text gives an empty name.
const char* FindQualifiedFunctionName(const char* pretty_function,
                                      int* length);

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGFUNCTIONNAME_H_
