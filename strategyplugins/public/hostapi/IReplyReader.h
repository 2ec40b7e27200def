// The host's reader over a reply: it walks the rows of the reply's first
// dataset, starting on the first row.
//
// The layout of the table of virtual functions is part of the binary
// contract with the host: pure virtual functions only, no data members, no
// virtual destructor, single inheritance, and the slots in exactly this
// order (first slot 0).  Reserved slots keep the later ones in place; a
// plug-in never calls them.  Do not add, remove or reorder anything.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_IREPLYREADER_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_IREPLYREADER_H_

namespace hostapi {

class IReplyReader {
 public:
  virtual void reserved0() = 0;
  virtual void reserved1() = 0;
  virtual void reserved2() = 0;
  virtual void reserved3() = 0;
  virtual void reserved4() = 0;
  virtual void reserved5() = 0;
  virtual void reserved6() = 0;
  virtual void reserved7() = 0;
  virtual void reserved8() = 0;
  virtual void reserved9() = 0;
  // Slot 10.  The value of `column` in the current row as text; "" when the
  // row lacks it.  The text stays valid until the next call on this reader.
  virtual const char* ReadText(const char* column) = 0;
  virtual void reserved11() = 0;
  virtual void reserved12() = 0;
  virtual void reserved13() = 0;
  // Slot 14.  The value of `column` in the current row; 0.0 when missing.
  virtual double ReadDouble(const char* column) = 0;
  virtual void reserved15() = 0;
  // Slot 16.  The value of `column` in the current row; 0 when missing.
  virtual int ReadInteger(const char* column) = 0;
  virtual void reserved17() = 0;
  virtual void reserved18() = 0;
  virtual void reserved19() = 0;
  // Slot 20.  Moves to the next row.
  virtual int NextRow() = 0;
  // Slot 21.  1 once NextRow has moved past the last row (at once for a
  // reply without rows), 0 otherwise.
  virtual int AtEnd() = 0;
  virtual void reserved22() = 0;
  virtual void reserved23() = 0;
  virtual void reserved24() = 0;
  virtual void reserved25() = 0;
  virtual void reserved26() = 0;
  virtual void reserved27() = 0;
  // Slot 28.  Names the column read next; callers ignore the result.
  virtual int SelectColumn(const char* column) = 0;

 protected:
  // The host owns readers; nobody deletes one through this interface.
  ~IReplyReader() = default;
};

}  // namespace hostapi

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_IREPLYREADER_H_
