// Speed of the quote workspace on large quotations: parts added one at a time
// (merge search, undo step, schedule applied again, grid refreshed), every one of
// those steps undone and redone, and the schedule put on quotations of growing
// size, which should grow in step with the quotation.
//
// The catalog is written by ortello-gencatalog into $TMPDIR/ortello-bench and
// reused. ORTELLO_BENCH_LINES ("1000,2500,5000,10000,20000") chooses the
// quotation sizes for the scaling table; ORTELLO_BENCH_STEPS (1000) the number of
// single adds made, undone and redone on the 10,000-line quotation. The schedule
// has 2,500 items: a tenth catalog nodes, the rest part numbers.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"
#include "dataviews/Datasets.h"
#include "platform/MessageDialogs.h"
#include "workspace/MultiQuoteController.h"

#include "bench/BenchCatalogs.h"

namespace ortello {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<long> Sizes(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    std::stringstream in(v && *v ? v : fallback);
    std::vector<long> out;
    for (std::string s; std::getline(in, s, ',');) out.push_back(std::stol(s));
    return out;
}

struct Stats {
    double mean = 0, max = 0;
};
template <class F>
Stats PerStep(int steps, F&& step) {
    Stats s;
    double total = 0;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        step(i);
        const double ms = Ms(Clock::now() - t0);
        total += ms;
        s.max = std::max(s.max, ms);
    }
    s.mean = steps > 0 ? total / steps : 0;
    return s;
}

// The catalog, the grid's and the contact datasets, and a controller over them.
struct Workspace {
    TLOMNodeData catalog;
    TQuoteDataset quote, preview;
    TAttachPropDataSet contact;
    TScriptedMessageDialogs dialogs;
    std::unique_ptr<TMultiQuoteController> c;

    explicit Workspace(const std::string& file) {
        TStringList fields;
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        catalog.SetDAVFields(&fields);
        catalog.Container().LoadCatalog(file);
        catalog.Container().BuildPaths();
        for (const char* name : {"One", "Two"}) {
            auto s = bench::MakeSchedule(catalog, 2500, name, name[0] == 'O' ? 1u : 2u);
            s->SetCollection(&catalog.Schedules());
            catalog.Schedules().Add(std::move(s));
        }
        quote.SetStringWidth(200);
        quote.Loaded();
        preview.Loaded();
        contact.AttachClass()->SetComponent(&quote);
        contact.AttachClass()->SetProp("QuoteList.ContactInfo");
        contact.Loaded();
        c = std::make_unique<TMultiQuoteController>();
        SetControllerDesignValues(*c, &catalog, &quote, &contact, &preview);
        c->Storage()->SetIniFileName("");  // nothing is written
        c->SetMessageDialogs(&dialogs);
        c->Loaded();
    }
    // A fresh quotation of `lines` catalog parts (from the first part on) under the schedule.
    void Fill(long lines) {
        c->CloseAll();
        TQorPersistList parts(false);
        for (long i = 0; i < lines; ++i) parts.Add(catalog.GetParts().Entry(static_cast<int>(i)));
        c->SetDiscountSchedule("One - US$");
        c->AddCatalogParts(parts, -1, false);
    }
    void AddOne(long partIndex) {
        TQorPersistList one(false);
        one.Add(catalog.GetParts().Entry(static_cast<int>(partIndex)));
        c->AddCatalogParts(one, -1, false);
    }
};

}  // namespace
}  // namespace ortello

int main() {
    using namespace ortello;
    RegisterAllClasses();
    const long steps = Sizes("ORTELLO_BENCH_STEPS", "1000").front();
    const std::vector<long> sizes = Sizes("ORTELLO_BENCH_LINES", "1000,2500,5000,10000,20000");
    const long biggest = *std::max_element(sizes.begin(), sizes.end());
    const std::string file = bench::CatalogFile(std::max<long>(50000, biggest + steps + 1000));
    const auto t0 = Clock::now();
    Workspace w(file);
    std::fprintf(stderr, "loaded %s: %d parts in %.0f ms\n", file.c_str(), w.catalog.GetParts().Count(),
                 Ms(Clock::now() - t0));

    std::printf("Per quotation size: filling it as one step, putting a schedule on it, and one part added,\n"
                "undone and redone (mean of 50 steps each)\n");
    std::printf("%-7s %11s %11s %10s %10s %10s\n", "lines", "fill", "schedule", "add", "undo", "redo");
    for (long n : sizes) {
        auto t = Clock::now();
        w.Fill(n);
        const double fill = Ms(Clock::now() - t);
        int flip = 0;
        const Stats schedule =
            PerStep(5, [&](int) { w.c->SetDiscountSchedule(flip++ % 2 ? "One - US$" : "Two - US$"); });
        const Stats add = PerStep(50, [&](int i) { w.AddOne(n + i); });
        const Stats undo = PerStep(50, [&](int) { w.c->Undo(); });
        const Stats redo = PerStep(50, [&](int) { w.c->Redo(); });
        std::printf("%-7ld %8.1f ms %8.2f ms %7.2f ms %7.2f ms %7.2f ms\n", n, fill, schedule.mean, add.mean, undo.mean,
                    redo.mean);
        std::fflush(stdout);
    }

    const long lines = 10000;
    w.Fill(lines);
    const Stats add = PerStep(static_cast<int>(steps), [&](int i) { w.AddOne(lines + i); });
    const Stats undo = PerStep(static_cast<int>(steps), [&](int) { w.c->Undo(); });
    const Stats redo = PerStep(static_cast<int>(steps), [&](int) { w.c->Redo(); });
    std::printf("\n%ld parts added one at a time to a %ld-line quotation, then every step undone and redone:\n", steps,
                lines);
    std::printf("  add   mean %7.2f ms  max %7.2f ms\n", add.mean, add.max);
    std::printf("  undo  mean %7.2f ms  max %7.2f ms\n", undo.mean, undo.max);
    std::printf("  redo  mean %7.2f ms  max %7.2f ms\n", redo.mean, redo.max);
    std::printf("  lines at the end: %d (expected %ld), undo steps %d\n", w.c->Active()->Count(), lines + steps,
                w.c->Active()->UndoLists().UndoList().Count());
    return 0;
}
