// Test fixtures of the scheme parameter packet and the computer identity:
// a host attached to the real openapi library that hands out a scripted
// parameter document, a count of the PvFree calls reaching that library,
// and the plug-in's log records as the output hook receives them.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMTESTSUPPORT_H_

#include <string>
#include <vector>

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

// One log record split into its fields.
struct ParsedRecord {
  std::string level;   // "DEBUG", "ERROR", ...
  std::string body;    // between the level and " - "
  std::string source;  // e.g. "..\public\CommParamDef.cpp"
  int line = 0;
};

// Points the log output at a list of records for its lifetime, with the
// threshold `threshold`; restores the hooks and the threshold afterwards.
class CapturedLog {
 public:
  explicit CapturedLog(int threshold = 1);
  ~CapturedLog();
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // The records so far, parsed; a record without the log layout fails the
  // test.
  std::vector<ParsedRecord> records() const;
  // The raw records.
  const std::vector<std::string>& raw() const;

 private:
  int saved_threshold_;
};

// The source name of the packet's and the identity's records.
inline constexpr char kCommParamSource[] = "..\\public\\CommParamDef.cpp";

}  // namespace commparamtest

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_COMMPARAM_COMMPARAMTESTSUPPORT_H_
