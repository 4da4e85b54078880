// Quote report speed: laying out a quotation of n lines with five clauses of
// terms, rendering the page model to PDF, and both together. Lines double from
// 1,000 to 8,000 to show the layout grows linearly.

#include <benchmark/benchmark.h>

#include <string>

#include "reports/QuoteReportLayout.h"
#include "reports/ReportExport.h"

namespace ortello {
namespace {

// Invented lines in groups of twelve; every seventh description wraps.
TQuoteReportData Quote(int lines) {
    // A fixed date and contact details keep each run's layout the same.
    TQuoteReportData d;
    d.Title = "bench";
    d.Today = EncodeDate(2025, 3, 5);
    d.Contact.CompanyName = "Invented Towers Ltd";
    d.Contact.FreightCharges = 120;
    d.Site = {true, "Dana Whitfield", {"400 Commerce Row", "Millbrook, PA 19099"}};
    double running = 0;
    for (int i = 0; i < lines; ++i) {
        TReportLine l;
        // Lines fall into groups of twelve: i 0 to 11 form "Site 1", i 12 to 23 form "Site 2".
        l.Group = "Site " + std::to_string(i / 12 + 1);
        l.Quantity = 1 + i % 9;
        l.PartNumber = "PN-" + std::to_string(100000 + i);
        l.Desc = "Invented part number " + std::to_string(i) + ", 50 ohm, black jacket";
        if (i % 7 == 0) l.Desc += ", with the mounting kit, the weatherproofing kit and a grounding kit for towers";
        l.Price = 10.0 + i % 97;
        l.Extended = l.Price * l.Quantity;
        running += l.Extended;
        l.TotalCost = running;
        d.Lines.push_back(std::move(l));
    }
    // A justified RTF paragraph in 9-point type (\fs counts half-points). It is used twice in each
    // clause so that the terms take up real page space.
    const std::string body =
        "\\pard\\qj\\plain\\f0\\fs18 Invoices are payable in the currency of this quotation within thirty (30) days "
        "of the invoice date. Overdue amounts bear interest at one percent (1%) per month or the highest rate the law "
        "allows, whichever is less. Prices exclude taxes, duties and similar charges.\\par";
    // Each clause is an RTF document split into pieces: the header with its font table, a bold
    // numbered heading, the body twice, and the closing brace.
    for (int c = 1; c <= 5; ++c)
        d.Terms.push_back({"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}",
                           "\\pard\\plain\\f0\\fs18\\b " + std::to_string(c) + ". CLAUSE\\par", body, body, "}"});
    return d;
}

void BM_Layout(benchmark::State& state) {
    const TQuoteReportData d = Quote(static_cast<int>(state.range(0)));
    (void)LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);  // fonts loaded outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar));
    // Items are quote lines, so if the layout grows linearly the per-line rate stays about the
    // same across the four sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Layout)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
    // The layout is done once, outside the loop, so only the PDF rendering is timed. The pages
    // counter shows how many pages 1,000 lines fill.
    const TPageModel m = LayOutQuoteReport(Quote(static_cast<int>(state.range(0))), TQuoteReportFormat::qfVelmar);
    for (auto _ : state) benchmark::DoNotOptimize(RenderPdf(m));
    state.counters["pages"] = static_cast<double>(m.Pages.size());
}
BENCHMARK(BM_Pdf)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LayoutAndPdf(benchmark::State& state) {
    const TQuoteReportData d = Quote(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        // Both steps run on every iteration. The size of the last PDF is reported in kB.
        const std::string pdf = RenderPdf(LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar));
        bytes = pdf.size();
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_LayoutAndPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ortello

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
