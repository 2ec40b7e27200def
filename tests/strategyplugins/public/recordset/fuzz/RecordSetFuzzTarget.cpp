// Fuzz target of the result document of the query library: any text either
// loads, and then every field of every row reads within the set, or is
// refused with a reason and leaves the set empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/ResultCodes.h"
#include "recordset/RecordSet.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckEmpty(const CRecordSet& set) {
  Check(set.Cursor() == 0 && set.RowCount() == 0 && set.ColumnCount() == 0);
}

void WalkRows(CRecordSet* set) {
  const int columns = static_cast<int>(set->ColumnCount());
  unsigned visited = 0;
  for (; set->IsValidRow(); set->Next()) {
    ++visited;
    Check(set->Cursor() == visited);
    for (int i = -1; i <= columns; ++i) {
      const RecordField* field = set->FieldByIndex(i);
      Check((field != nullptr) == (i >= 0 && i < columns));
      if (field == nullptr) continue;
      Check(field->column == &set->Column(static_cast<std::size_t>(i)));
      CRecordSet::AsInt(field);
      CRecordSet::AsDouble(field);
    }
    for (int i = 0; i < columns; ++i) {
      const std::string& name = set->Column(static_cast<std::size_t>(i)).name;
      // A name with a NUL inside ("&#0;") cannot be asked for.
      if (name.find('\0') != std::string::npos) continue;
      // An earlier column of the same name, in any case, comes first.
      const int found = set->FindColumn(name.c_str());
      Check(found >= 0 && found <= i);
      Check(set->FieldByName(name.c_str()) != nullptr);
    }
  }
  Check(visited == set->RowCount());
  Check(set->FieldByIndex(0) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The query library hands over a NUL-terminated text: a block of exactly
  // the input and its terminator, so that any read past it is seen.
  std::unique_ptr<char[]> text(new char[size + 1]);
  if (size > 0) std::memcpy(text.get(), data, size);
  text[size] = '\0';

  CRecordSet set;
  const int result = set.LoadFromXml(text.get());
  if (result != kResultOk) {
    Check(result == kResultFailed);
    Check(!set.LastError().empty());
    CheckEmpty(set);
    Check(set.FieldByIndex(0) == nullptr);
    return 0;
  }
  Check(set.LastError().empty());
  Check(set.Cursor() == 1);
  WalkRows(&set);
  set.Clear();
  CheckEmpty(set);
  return 0;
}
