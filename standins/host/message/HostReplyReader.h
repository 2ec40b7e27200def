// The host's reply reader: walks the rows of a packet's first dataset,
// starting on the first row.  A column the row lacks reads as "", 0 or 0.0;
// a null column name or a read past the last row reads the same and is
// reported as a bad use.
#ifndef STANDINS_HOST_MESSAGE_HOSTREPLYREADER_H_
#define STANDINS_HOST_MESSAGE_HOSTREPLYREADER_H_

#include <cstddef>
#include <memory>
#include <string>

#include "hostapi/IReplyReader.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"

namespace host {

class HostReplyReader final : public hostapi::IReplyReader {
 public:
  // `misuse` is not owned and outlives the reader.
  explicit HostReplyReader(MisuseReport* misuse);
  HostReplyReader(const HostReplyReader&) = delete;
  HostReplyReader& operator=(const HostReplyReader&) = delete;
  ~HostReplyReader() = default;

  // Points the reader at the first row of `packet`'s first dataset (no
  // rows when the packet has no dataset).
  void Reset(std::shared_ptr<const Packet> packet);

  const char* ReadText(const char* column) override;
  double ReadDouble(const char* column) override;
  int ReadInteger(const char* column) override;
  int NextRow() override;
  int AtEnd() override;
  // 1 when the dataset has the column, 0 otherwise.
  int SelectColumn(const char* column) override;

  void reserved0() override { ReportReserved(0); }
  void reserved1() override { ReportReserved(1); }
  void reserved2() override { ReportReserved(2); }
  void reserved3() override { ReportReserved(3); }
  void reserved4() override { ReportReserved(4); }
  void reserved5() override { ReportReserved(5); }
  void reserved6() override { ReportReserved(6); }
  void reserved7() override { ReportReserved(7); }
  void reserved8() override { ReportReserved(8); }
  void reserved9() override { ReportReserved(9); }
  void reserved11() override { ReportReserved(11); }
  void reserved12() override { ReportReserved(12); }
  void reserved13() override { ReportReserved(13); }
  void reserved15() override { ReportReserved(15); }
  void reserved17() override { ReportReserved(17); }
  void reserved18() override { ReportReserved(18); }
  void reserved19() override { ReportReserved(19); }
  void reserved22() override { ReportReserved(22); }
  void reserved23() override { ReportReserved(23); }
  void reserved24() override { ReportReserved(24); }
  void reserved25() override { ReportReserved(25); }
  void reserved26() override { ReportReserved(26); }
  void reserved27() override { ReportReserved(27); }

 private:
  // The current row and the index of `column` in it; false (after
  // reporting a bad use) when there is no row or no name.
  bool Locate(const char* operation, const char* column, const Row** row,
              int* index);
  void ReportReserved(int slot);

  MisuseReport* const misuse_;
  std::shared_ptr<const Packet> packet_;
  std::size_t row_ = 0;
  std::string text_;
};

}  // namespace host

#endif  // STANDINS_HOST_MESSAGE_HOSTREPLYREADER_H_
