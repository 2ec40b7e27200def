// Test fixtures of the scheme parameter packet and the computer identity:
// a host attached to the real openapi library that hands out a scripted
// parameter document, and a count of the PvFree calls reaching that
// library.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMTESTSUPPORT_H_

#include <string>

namespace commparamtest {

// What the attached host answers to PvGetSchemaParameter.
struct ScriptedDocument {
  int result = 0;
  std::string text;
  bool null_text = false;  // hand out no text at all
};

// Attaches a host to the openapi stand-in for its lifetime.
class SchemaParameterHost {
 public:
  explicit SchemaParameterHost(ScriptedDocument document);
  ~SchemaParameterHost();
  SchemaParameterHost(const SchemaParameterHost&) = delete;
  SchemaParameterHost& operator=(const SchemaParameterHost&) = delete;

  bool attached() const { return attached_; }
  // Replaces the answer for the next calls.
  void SetDocument(ScriptedDocument document);
  // PvGetSchemaParameter calls that reached the host, and the handle of the
  // last one.
  int calls() const;
  int last_handle() const;

 private:
  bool attached_;
};

// PvFree calls made since the process started (PvFreeCounter.cpp passes
// each one on to the openapi library).
int PvFreeCalls();
// True when those calls reach the openapi library's own PvFree.
bool PvFreeReachesLibrary();

// The source name of the packet's and the identity's records.
inline constexpr char kCommParamSource[] = "..\\public\\CommParamDef.cpp";

}  // namespace commparamtest

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMTESTSUPPORT_H_
