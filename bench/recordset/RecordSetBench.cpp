// LoadFromXml of a 2,000-row option list, and what a bare RapidXML parse of
// the same document costs (private copy included, as LoadFromXml needs one
// too).  The goal is LoadFromXml within twice the bare parse.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include "recordset/RecordSet.h"
#include "textread/XmlNesting.h"

namespace {

// The metadata lists these names in this order, and the ROW text in OptionDocument writes the same
// ten as attributes by hand, so a column added or renamed here has to change there too.
const char* const kColumns[] = {"vc_inter_code", "vc_report_code", "c_market_no", "c_stock_type",
                                "c_warrant_type", "c_month_type", "en_exercise_price", "l_amount",
                                "en_up_price", "en_down_price"};

std::string OptionDocument(int rows) {
  std::string text = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<DATAPACKET Version=\"2.0\"><METADATA>";
  for (const char* column : kColumns) {
    text += std::string("<FIELD attrname=\"") + column + "\" fieldtype=\"1\" WIDTH=\"20\"/>";
  }
  text += "</METADATA><ROWDATA>";
  for (int i = 0; i < rows; ++i) {
    // Counting on from 10000000 gives each row its own eight-digit code: with 2,000 rows, 10000000
    // to 10001999. The last row, i = 1999, has l_amount 19990.
    const std::string n = std::to_string(10000000 + i);
    text += "<ROW vc_inter_code=\"" + n + "\" vc_report_code=\"" + n +
            "\" c_market_no=\"1\" c_stock_type=\"(\" c_warrant_type=\"1\" c_month_type=\"2\""
            " en_exercise_price=\"2.45\" l_amount=\"" + std::to_string(i * 10) +
            "\" en_up_price=\"0.3512\" en_down_price=\"0.0001\"/>\n";
  }
  text += "</ROWDATA></DATAPACKET>\n";
  return text;
}

// Built on the first call and kept for the process. The benchmarks that time a parse or scan take
// the reference before their loops, so building the text stays out of their times.
const std::string& Document() {
  static const std::string document = OptionDocument(2000);
  return document;
}

void BM_BareRapidXmlParse(benchmark::State& state) {
  const std::string& document = Document();
  for (auto _ : state) {
    // RapidXML's default parse writes terminators into its buffer, so each iteration needs
    // untouched text; the extra byte holds the closing null. The nodes point into the copy, which
    // is declared first and so is destroyed after the document.
    std::unique_ptr<char[]> copy(new char[document.size() + 1]);
    std::memcpy(copy.get(), document.c_str(), document.size() + 1);
    std::unique_ptr<rapidxml::xml_document<>> parsed(new rapidxml::xml_document<>());
    parsed->parse<rapidxml::parse_default>(copy.get());
    benchmark::DoNotOptimize(parsed->first_node());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_BareRapidXmlParse);

void BM_LoadFromXml(benchmark::State& state) {
  const std::string& document = Document();
  for (auto _ : state) {
    // A new set each time, so construction and release of the rows are timed along with the
    // decode.
    CRecordSet rs;
    benchmark::DoNotOptimize(rs.LoadFromXml(document.c_str()));
    benchmark::DoNotOptimize(rs.RowCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_LoadFromXml);

// The nesting check that runs before every parse.
void BM_NestingScan(benchmark::State& state) {
  const std::string& document = Document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(XmlNestingWithin(document.data(), document.size(), CRecordSet::kMaxDocumentDepth));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_NestingScan);

// Walking all rows and reading four columns by name, as a strategy does.
void BM_WalkByName(benchmark::State& state) {
  CRecordSet rs;
  rs.LoadFromXml(Document().c_str());
  for (auto _ : state) {
    double sum = 0;
    // The load restarts the walk at each iteration, so the measured time holds one decode plus
    // 2,000 rows of four lookups, 8,000 in all.
    for (rs.LoadFromXml(Document().c_str()); rs.IsValidRow(); rs.Next()) {
      sum += CRecordSet::AsDouble(rs.FieldByName("en_exercise_price"));
      sum += CRecordSet::AsInt(rs.FieldByName("L_AMOUNT"));
      benchmark::DoNotOptimize(CRecordSet::AsString(rs.FieldByName("vc_inter_code")));
      benchmark::DoNotOptimize(CRecordSet::AsString(rs.FieldByName("c_month_type")));
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WalkByName);

}  // namespace

BENCHMARK_MAIN();
