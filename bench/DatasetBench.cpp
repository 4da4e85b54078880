// Record set speed: walking every record of a 10,000-line quote dataset and of
// the catalog dataset over 1,000,000 parts, reported per record. Walking renders
// each record (one Assign into the template, one conversion per field); the
// "read" variants also take every field's value out as the command line does;
// the "columns" variant renders only the fields a grid view asks for.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"
#include "dataviews/Datasets.h"

#include "bench/BenchCatalogs.h"

namespace ortello {
namespace {

constexpr int kLines = 10000;
constexpr int64_t kParts = 1000000;

// Invented lines: every tenth a cable, every twentieth an option, three categories.
void Fill(TLOMQuoteList& q) {
    for (int i = 0; i < kLines; ++i) {
        TLOMQuoteEntry* e = q.AddNew();
        e->SetPartNoText("PN-" + std::to_string(100000 + i));
        e->SetDefaultPartNo(e->PartNo());
        e->SetDesc("Invented part number " + std::to_string(i) + ", 50 ohm, black jacket");
        e->SetProdCat(i % 3 == 0 ? "Cable" : (i % 3 == 1 ? "Connectors" : "Antennas"));
        for (int c = 0; c < kCurrencyCount; ++c) e->SetIndexedPrice(c, 10.0 + i % 97 + c);
        e->SetDiscount((i % 5) * 0.05);
        e->SetQuantity(1 + i % 9);
        if (i % 10 == 0) {
            e->SetIsCable(true);
            e->SetCableLength(50 + i % 200);
            e->SetPricePerFoot(1.25);
        }
        if (i % 20 == 0) e->SetOption(true);
    }
}

TQuoteDataset& QuoteDataset() {
    static TQuoteDataset* ds = [] {
        RegisterAllClasses();
        auto* d = new TQuoteDataset();
        d->SetStringWidth(200);
        d->Loaded();
        Fill(*d->QuoteList());
        d->Open();
        return d;
    }();
    return *ds;
}

TLOMDataset& CatalogDataset() {
    static TLOMDataset* ds = [] {
        RegisterAllClasses();
        auto* catalog = new TLOMNodeData();
        TStringList fields;
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        catalog->SetDAVFields(&fields);
        catalog->Container().LoadCatalog(bench::CatalogFile(kParts));
        auto* d = new TLOMDataset();
        d->SetStringWidth(128);
        d->SetDAVNodeData(catalog);
        d->Loaded();
        d->Open();
        return d;
    }();
    return *ds;
}

// Every field's value, as the views and the command line read it.
int64_t ReadFields(TDataSet& ds) {
    int64_t bytes = 0;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = *ds.Fields(i);
        switch (f.DataType()) {
            case TFieldType::ftInteger: bytes += f.AsInteger() & 1; break;
            case TFieldType::ftFloat: bytes += f.AsFloat() > 0; break;
            case TFieldType::ftDateTime: bytes += static_cast<TDateTimeField&>(f).AsMSecs() > 0; break;
            default: bytes += static_cast<int64_t>(f.AsString().size()); break;
        }
    }
    return bytes;
}

void PerRecord(benchmark::State& state, int64_t records) {
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = static_cast<double>(records);
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

void Walk(benchmark::State& state, TDataSet& ds, bool read) {
    int64_t records = 0;
    for (auto _ : state) {
        records = 0;
        int64_t sink = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++records;
            if (read) sink += ReadFields(ds);
        }
        benchmark::DoNotOptimize(sink);
    }
    PerRecord(state, records);
    state.counters["fields"] = ds.FieldCount();
}

void BM_QuoteWalk(benchmark::State& state) { Walk(state, QuoteDataset(), false); }
void BM_QuoteWalkRead(benchmark::State& state) { Walk(state, QuoteDataset(), true); }
void BM_CatalogWalk(benchmark::State& state) { Walk(state, CatalogDataset(), false); }
void BM_CatalogWalkRead(benchmark::State& state) { Walk(state, CatalogDataset(), true); }

// What the grouping grid reads per record: five columns.
void BM_QuoteColumns(benchmark::State& state) {
    TQuoteDataset& ds = QuoteDataset();
    std::vector<int> fieldNos;
    for (const char* name : {"ProdCat", "Quantity", "PartNumber", "Price", "Extended"})
        fieldNos.push_back(ds.FieldByName(name).FieldNo());
    std::vector<uint8_t> buffer(static_cast<size_t>(ds.RecordBufferSize()));
    const int count = ds.RecordCount();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            ds.FetchRecord(i, buffer.data(), &fieldNos);
            TDataSet::ReadScope scope(ds, buffer.data());
            sum += ds.FieldByName("Extended").AsFloat();
        }
        benchmark::DoNotOptimize(sum);
    }
    PerRecord(state, count);
}

BENCHMARK(BM_QuoteWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuoteWalkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuoteColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CatalogWalkRead)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ortello

BENCHMARK_MAIN();
