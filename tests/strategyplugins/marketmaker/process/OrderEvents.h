// The event-log entries of the order and cancel tests, compared as
// (type, title, message) with the scheme's prefix written out.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_ORDEREVENTS_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_ORDEREVENTS_H_

#include <ostream>
#include <string>
#include <vector>

namespace processtest {

struct Event {
  char type = 0;
  std::string title;
  std::string message;

  bool operator==(const Event& other) const {
    return type == other.type && title == other.title && message == other.message;
  }
  bool operator!=(const Event& other) const { return !(*this == other); }
};

inline void PrintTo(const Event& event, std::ostream* out) {
  *out << "{'" << event.type << "', " << event.title << ", " << event.message << "}";
}

// The entry WriteLogEx makes for scheme `schemaId`.
inline Event SchemeEvent(char type, const std::string& title, const std::string& text,
                         const std::string& schemaId = "101") {
  return Event{type, title, "方案序号：" + schemaId + "，" + text};
}

}  // namespace processtest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_ORDEREVENTS_H_
