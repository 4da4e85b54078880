// The keyword search against sqlite3 scanning the same rows with LIKE, side by
// side in one run, on one core.
//
// The catalog is written by ortello-gencatalog into $TMPDIR/ortello-bench (/tmp
// when TMPDIR is unset) and reused while present; ORTELLO_BENCH_PARTS (1000000 by
// default) sets its size. sqlite3 gets an in-memory table of the parts in catalog
// order (displayed part number, description, price text) and runs
//   SELECT partno, descr, price FROM parts WHERE <column> LIKE '%pattern%'
// stepping through every row and reading its columns; "?" becomes "_". Both fold
// ASCII letters. Reported per pattern, best of five: our column scan alone, our
// whole search into a new result list (captions checked for duplicates), and
// sqlite3's query; then the ratio of sqlite3's time to our whole search.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"
#include "ui/CatalogSearch.h"
#include "ui/PartTexts.h"

#include "bench/BenchCatalogs.h"

namespace ortello {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
double Best(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, Ms(Clock::now() - t0));
    }
    return best;
}

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite3 %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

struct Pattern {
    const char* column;  // "partno" or "descr"
    const char* text;
};

}  // namespace
}  // namespace ortello

int main() {
    using namespace ortello;
    RegisterAllClasses();
    const char* env = std::getenv("ORTELLO_BENCH_PARTS");
    const long wanted = env && *env ? std::atol(env) : 1000000;
    const std::string file = bench::CatalogFile(wanted);

    TLOMNodeData cat;
    TStringList fields;
    for (const std::string& f : DefaultDAVFields()) fields.Add(f);
    cat.SetDAVFields(&fields);
    auto t0 = Clock::now();
    cat.Container().LoadCatalog(file);
    cat.Container().BuildPaths();
    const TLOMPartList& parts = cat.GetParts();
    std::fprintf(stderr, "loaded %s: %d parts in %.0f ms\n", file.c_str(), parts.Count(), Ms(Clock::now() - t0));

    t0 = Clock::now();
    TPartSearchIndex index;
    const TPartTextColumn& numbers = index.DisplayedPartNumbers(parts);
    const TPartTextColumn& descriptions = index.Descriptions(parts);
    const double columnsMs = Ms(Clock::now() - t0);

    sqlite3* db = nullptr;
    Check(sqlite3_open(":memory:", &db), db, "open");
    t0 = Clock::now();
    Check(sqlite3_exec(db, "CREATE TABLE parts(partno TEXT, descr TEXT, price TEXT); BEGIN", nullptr, nullptr, nullptr),
          db, "create");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO parts VALUES(?,?,?)", -1, &insert, nullptr), db, "prepare");
    for (int i = 0; i < parts.Count(); ++i) {
        const TLOMEntry& e = *parts.Entry(i);
        const std::string_view no = numbers.Text(i), desc = e.Desc();
        const std::string price = PriceText(e);
        sqlite3_bind_text(insert, 1, no.data(), static_cast<int>(no.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, desc.data(), static_cast<int>(desc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, price.data(), static_cast<int>(price.size()), SQLITE_TRANSIENT);
        Check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const double tableMs = Ms(Clock::now() - t0);
    std::printf("%d parts; our two text columns built in %.0f ms (%.0f MB), sqlite3 table filled in %.0f ms\n",
                parts.Count(), columnsMs, (numbers.Bytes() + descriptions.Bytes()) / 1e6, tableMs);
    std::printf("%-6s %-22s %8s %11s %12s %11s %7s\n", "column", "pattern", "matches", "scan", "our search",
                "sqlite3", "ratio");

    const Pattern patterns[] = {
        {"descr", "fire retardant"}, {"descr", "weatherproof boot"}, {"descr", "pipe mount"},
        {"descr", "HPBW 1.?\xC2\xB0, grey"}, {"partno", "KF1?DM"}, {"partno", "MD?HD1"}, {"partno", "-R?-1"},
    };
    for (const Pattern& p : patterns) {
        const bool byNumber = std::string(p.column) == "partno";
        TKeywordQuery q;
        (byNumber ? q.PartNumberPattern : q.DescriptionPattern) = p.text;
        const TWildcardPattern compiled(p.text, true);
        std::vector<int> hits;
        const double scan = Best(5, [&] {
            hits.clear();
            (byNumber ? numbers : descriptions).Scan(compiled, 0, parts.Count(), hits);
        });
        int listed = 0;
        const double ours = Best(5, [&] {
            TPartRows rows;
            TKeywordSearch(index, parts, q).Run(rows);
            listed = rows.Count();
        });

        std::string like = std::string("%") + p.text + "%";
        std::replace(like.begin(), like.end(), '?', '_');
        const std::string sql = std::string("SELECT partno, descr, price FROM parts WHERE ") + p.column + " LIKE ?";
        sqlite3_stmt* select = nullptr;
        Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr), db, "prepare");
        int rows = 0;
        size_t bytes = 0;
        const double lite = Best(5, [&] {
            sqlite3_reset(select);
            sqlite3_bind_text(select, 1, like.data(), static_cast<int>(like.size()), SQLITE_TRANSIENT);
            rows = 0;
            while (sqlite3_step(select) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < 3; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(select, c));
            }
        });
        sqlite3_finalize(select);
        if (rows != static_cast<int>(hits.size()))
            std::fprintf(stderr, "warning: %s: sqlite3 found %d rows, we found %zu\n", p.text, rows, hits.size());
        std::printf("%-6s %-22s %8d %8.2f ms %9.2f ms %8.1f ms %6.1fx\n", p.column, p.text, listed, scan, ours, lite,
                    lite / ours);
        std::fflush(stdout);
    }
    sqlite3_close(db);
    return 0;
}
