// The host reaches the plug-in's view of its objects through fixed slots of
// the table of virtual functions.  These tests call each used slot by its
// raw index, as the other side of the binary interface does, and check that
// the call lands in the function of that name with its arguments intact.
// A reordered, added or removed declaration fails here.
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "hostapi/IMessage.h"
#include "hostapi/IReplyReader.h"
#include "hostapi/IServiceInterface.h"

// No data members, no virtual destructor: each interface is its table
// pointer alone.
static_assert(sizeof(hostapi::IServiceInterface) == sizeof(void*), "no data members");
static_assert(sizeof(hostapi::IMessage) == sizeof(void*), "no data members");
static_assert(sizeof(hostapi::IReplyReader) == sizeof(void*), "no data members");
// A virtual destructor would take slots of its own in the table and shift every function declared
// after it.
static_assert(!std::has_virtual_destructor<hostapi::IServiceInterface>::value, "");
static_assert(!std::has_virtual_destructor<hostapi::IMessage>::value, "");
static_assert(!std::has_virtual_destructor<hostapi::IReplyReader>::value, "");

namespace {

// Calls slot `slot` of `object`'s table with the object as first argument
// (the Itanium C++ ABI of the Linux targets).
template <typename R, typename... Args>
R CallSlot(const void* object, int slot, Args... args) {
  // The first word of the object is its table pointer, and each element of the table is the
  // address of one function. Nothing adjusts a void pointer, so the caller must pass the address
  // of the interface itself.
  void* const* table = *static_cast<void* const* const*>(object);
  using Function = R (*)(const void*, Args...);
  // Under this ABI a member function receives its object as a hidden first argument, so a plain
  // function pointer can stand in for it. The cast checks nothing: R and Args must agree with the
  // declared signature, or the call is undefined.
  return reinterpret_cast<Function>(table[slot])(object, args...);
}

// Each override notes the slot it is expected to occupy. The real slot follows from the order of
// declarations in the interface, not from the order here, so a moved declaration makes the noted
// number differ from the index called. The numbers 0 to 28 each occur once.
class RecordingReader final : public hostapi::IReplyReader {
 public:
  int slot = -1;
  std::string column;

  // The comma operator runs Record first and then yields the fixed result, so one call shows both
  // the slot and the way back of the return value.
  const char* ReadText(const char* c) override { return Record(10, c), "text"; }
  double ReadDouble(const char* c) override { return Record(14, c), 2.5; }
  int ReadInteger(const char* c) override { return Record(16, c), 16; }
  int NextRow() override { return Record(20, ""), 20; }
  int AtEnd() override { return Record(21, ""), 21; }
  int SelectColumn(const char* c) override { return Record(28, c), 28; }
  void reserved0() override { Record(0, ""); }
  void reserved1() override { Record(1, ""); }
  void reserved2() override { Record(2, ""); }
  void reserved3() override { Record(3, ""); }
  void reserved4() override { Record(4, ""); }
  void reserved5() override { Record(5, ""); }
  void reserved6() override { Record(6, ""); }
  void reserved7() override { Record(7, ""); }
  void reserved8() override { Record(8, ""); }
  void reserved9() override { Record(9, ""); }
  void reserved11() override { Record(11, ""); }
  void reserved12() override { Record(12, ""); }
  void reserved13() override { Record(13, ""); }
  void reserved15() override { Record(15, ""); }
  void reserved17() override { Record(17, ""); }
  void reserved18() override { Record(18, ""); }
  void reserved19() override { Record(19, ""); }
  void reserved22() override { Record(22, ""); }
  void reserved23() override { Record(23, ""); }
  void reserved24() override { Record(24, ""); }
  void reserved25() override { Record(25, ""); }
  void reserved26() override { Record(26, ""); }
  void reserved27() override { Record(27, ""); }

 private:
  // The text is copied, so it can be compared after the call. It must not be null, which is why
  // functions without a column pass an empty string.
  void Record(int s, const char* c) {
    slot = s;
    column = c;
  }
};

// Most functions return 100 plus their slot, so the result alone identifies the function reached:
// slot 5 gives 105. Arguments are stored in separate members, which lets a test see whether any
// were lost or swapped.
class RecordingMessage final : public hostapi::IMessage {
 public:
  int slot = -1;
  std::string text;
  int number = 0;
  double real = 0.0;
  char type = 0;
  int width = 0;
  int scale = 0;
  void* buffer = nullptr;
  RecordingReader reader;

  int Destroy() override { return Record(2); }
  int StartRequest() override { return Record(4); }
  int StartDataset(const char* name, int code) override {
    text = name;
    number = code;
    return Record(5);
  }
  int DeclareColumn(const char* name, char t, int w, int s) override {
    text = name;
    type = t;
    width = w;
    scale = s;
    return Record(6);
  }
  int PutText(const char* value) override {
    text = value;
    return Record(7);
  }
  int PutInteger(int value) override {
    number = value;
    return Record(8);
  }
  int PutDouble(double value) override {
    real = value;
    return Record(9);
  }
  int FinishRequest() override { return Record(12); }
  // The address of a member serves as the buffer: it is known to the test, needs no allocation and
  // stays valid as long as the message.
  void* TakeBuffer() override {
    Record(13);
    return &number;
  }
  // The reader is part of the message, so the caller gets a borrowed pointer and must not delete
  // it.
  hostapi::IReplyReader* OpenReply() override {
    Record(18);
    return &reader;
  }
  int ReleaseBuffer(void* b) override {
    // Only noted, not freed, because the buffer handed out above lies inside this object.
    buffer = b;
    return Record(19);
  }
  void reserved0() override { Record(0); }
  void reserved1() override { Record(1); }
  void reserved3() override { Record(3); }
  void reserved10() override { Record(10); }
  void reserved11() override { Record(11); }
  void reserved14() override { Record(14); }
  void reserved15() override { Record(15); }
  void reserved16() override { Record(16); }
  void reserved17() override { Record(17); }

 private:
  int Record(int s) {
    slot = s;
    return 100 + s;
  }
};

// The three slots of the service. Only slot 0 takes several arguments, two of them of the same
// pointer type and two of the same integer type, so each is stored apart to reveal an exchange.
class RecordingService final : public hostapi::IServiceInterface {
 public:
  int slot = -1;
  hostapi::IMessage* request = nullptr;
  hostapi::IMessage* reply = nullptr;
  int function = 0;
  int timeout = 0;
  int kind = 0;
  RecordingMessage message;

  int InvokeService(hostapi::IMessage* q, hostapi::IMessage* r, int f, int t) override {
    slot = 0;
    request = q;
    reply = r;
    function = f;
    timeout = t;
    return 7;
  }
  void reserved1() override { slot = 1; }
  hostapi::IMessage* NewMessage(int k) override {
    slot = 2;
    kind = k;
    return &message;
  }
};

TEST(HostApiLayout, ServiceInterfaceSlots) {
  RecordingService service;
  // Converted to the interface before it becomes a void pointer, so that CallSlot finds the table
  // of that interface at the address.
  const hostapi::IServiceInterface* object = &service;
  RecordingMessage a;
  RecordingMessage b;

  // The extra parentheses keep the macro from splitting the template arguments at their commas.
  // Two different messages and two different numbers prove the order of the arguments.
  EXPECT_EQ(7, (CallSlot<int, hostapi::IMessage*, hostapi::IMessage*, int, int>(
                   object, 0, &a, &b, 5016, 5000)));
  EXPECT_EQ(0, service.slot);
  EXPECT_EQ(&a, service.request);
  EXPECT_EQ(&b, service.reply);
  EXPECT_EQ(5016, service.function);
  EXPECT_EQ(5000, service.timeout);

  // The first 2 is the slot and the second is the argument that arrives as kind.
  EXPECT_EQ(&service.message, (CallSlot<hostapi::IMessage*, int>(object, 2, 2)));
  EXPECT_EQ(2, service.slot);
  EXPECT_EQ(2, service.kind);

  // Slot 1 returns nothing, so the change of the noted slot from 2 to 1 is the evidence.
  CallSlot<void>(object, 1);
  EXPECT_EQ(1, service.slot);
}

TEST(HostApiLayout, MessageSlots) {
  RecordingMessage message;
  const hostapi::IMessage* object = &message;

  EXPECT_EQ(102, CallSlot<int>(object, 2));
  EXPECT_EQ(2, message.slot);
  EXPECT_EQ(104, CallSlot<int>(object, 4));
  EXPECT_EQ(4, message.slot);

  EXPECT_EQ(105, (CallSlot<int, const char*, int>(object, 5, "EntrustDetail", 3)));
  EXPECT_EQ(5, message.slot);
  EXPECT_EQ("EntrustDetail", message.text);
  EXPECT_EQ(3, message.number);

  // The values 255 and 4 differ so that an exchange of width and scale would show.
  EXPECT_EQ(106, (CallSlot<int, const char*, char, int, int>(object, 6, "in_param", 'S',
                                                              255, 4)));
  EXPECT_EQ(6, message.slot);
  EXPECT_EQ("in_param", message.text);
  EXPECT_EQ('S', message.type);
  EXPECT_EQ(255, message.width);
  EXPECT_EQ(4, message.scale);

  EXPECT_EQ(107, (CallSlot<int, const char*>(object, 7, "value")));
  EXPECT_EQ("value", message.text);
  // A negative value shows that the sign survives the call.
  EXPECT_EQ(108, (CallSlot<int, int>(object, 8, -42)));
  EXPECT_EQ(-42, message.number);
  // Doubles travel in other registers than integers, so this slot tests a separate path. 1.25 is
  // exact in binary and can be compared for equality.
  EXPECT_EQ(109, (CallSlot<int, double>(object, 9, 1.25)));
  EXPECT_EQ(1.25, message.real);
  EXPECT_EQ(112, CallSlot<int>(object, 12));
  EXPECT_EQ(12, message.slot);

  // The result is a pointer and carries no slot number, so the slot is checked on its own.
  void* buffer = CallSlot<void*>(object, 13);
  EXPECT_EQ(13, message.slot);
  EXPECT_EQ(static_cast<void*>(&message.number), buffer);
  EXPECT_EQ(&message.reader, (CallSlot<hostapi::IReplyReader*>(object, 18)));
  EXPECT_EQ(18, message.slot);
  // Gives back the pointer taken from slot 13, as a caller would, and checks that it arrives
  // unchanged.
  EXPECT_EQ(119, (CallSlot<int, void*>(object, 19, buffer)));
  EXPECT_EQ(buffer, message.buffer);

  // Together with the slots called above, this list covers 0 to 19 without a gap. A slot that
  // changes between reserved and used has to move here as well.
  for (int reserved : {0, 1, 3, 10, 11, 14, 15, 16, 17}) {
    CallSlot<void>(object, reserved);
    EXPECT_EQ(reserved, message.slot) << "reserved slot " << reserved;
  }
}

TEST(HostApiLayout, ReplyReaderSlots) {
  RecordingReader reader;
  const hostapi::IReplyReader* object = &reader;

  // Compares the characters, since the returned pointer refers to a literal in the reader.
  EXPECT_STREQ("text", (CallSlot<const char*, const char*>(object, 10, "out_param")));
  EXPECT_EQ(10, reader.slot);
  EXPECT_EQ("out_param", reader.column);
  EXPECT_EQ(2.5, (CallSlot<double, const char*>(object, 14, "dPrice")));
  EXPECT_EQ(14, reader.slot);
  EXPECT_EQ("dPrice", reader.column);
  EXPECT_EQ(16, (CallSlot<int, const char*>(object, 16, "ErrCode")));
  EXPECT_EQ("ErrCode", reader.column);
  // These two functions take no column and return their own slot number, so the result is enough
  // to identify them.
  EXPECT_EQ(20, CallSlot<int>(object, 20));
  EXPECT_EQ(21, CallSlot<int>(object, 21));
  EXPECT_EQ(28, (CallSlot<int, const char*>(object, 28, "EntrustMsg")));
  EXPECT_EQ("EntrustMsg", reader.column);

  // The remaining slots up to 27; with the six called above, the whole table from 0 to 28 is
  // reached.
  for (int reserved : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 17, 18, 19, 22,
                       23, 24, 25, 26, 27}) {
    CallSlot<void>(object, reserved);
    EXPECT_EQ(reserved, reader.slot) << "reserved slot " << reserved;
  }
}

}  // namespace
