// What every part line costs before anything is stored: reading the file,
// transcoding, splitting, converting the price columns and hashing the part
// number, with the loader's own functions. catalog-startup.sh times it beside
// the whole start-up, so the share the entries' storage takes is plain.
//
// With --lay-out each part also takes the memory the loader gives it, written
// as plainly as it can be: an entry's bytes, its prices in them, its part
// number and description as texts, all in an arena filled as the loader's is,
// and its place in the master list and its node's list. That is the least any
// loader keeping entries of this size pays; what catalog stats takes beyond it
// is the published properties' editors, the shared code sets and the tree.
//
//   ortello-bench-parsefloor [--lay-out] CATALOG
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogEntries.h"
#include "library/BlockArena.h"
#include "library/Indexer.h"
#include "library/LineReader.h"
#include "library/Numbers.h"
#include "library/PartRecords.h"
#include "library/Text.h"

using namespace ortello;

int main(int argc, char** argv) {
    const bool layOut = argc == 3 && std::string_view(argv[1]) == "--lay-out";
    if (argc != 2 && !layOut) {
        std::fprintf(stderr, "usage: ortello-bench-parsefloor [--lay-out] CATALOG\n");
        return 2;
    }
    TLineReader reader(argv[argc - 1], size_t{128} << 10);
    std::string_view line;
    std::string decoded;
    auto next = [&] { return NextLineAsUtf8(reader, line, decoded); };
    if (!next()) return 1;
    // The columns the loader reads: its field list, bound to the entry's properties.
    std::vector<std::string_view> header;
    const std::string headerLine(line);
    SplitPartFields(headerLine, '|', header);
    std::vector<size_t> prices;
    size_t partNo = SIZE_MAX, desc = SIZE_MAX;
    const auto& fields = DefaultDAVFields();
    for (size_t i = 0; i < header.size(); ++i) {
        bool read = false;
        for (const std::string& f : fields) read = read || SameText(f, header[i]);
        const TPropInfo* prop = read ? TLOMEntry::StaticClass().FindProperty(header[i]) : nullptr;
        if (!prop) continue;
        if (prop->Kind() == TTypeKind::tkFloat) prices.push_back(i);
        if (SameText(header[i], "PartNo")) partNo = i;
        if (SameText(header[i], "Desc")) desc = i;
    }
    next();  // captions

    std::vector<std::string_view> values;
    const char decimal = FormatSettings().DecimalSeparator;
    size_t parts = 0;
    double sum = 0;
    uint32_t hashes = 0;
    TBlockArena arena;
    std::vector<void*> master;
    std::vector<std::vector<void*>> nodes(1);
    // The entry's eight list prices sit about where the class keeps its own.
    constexpr size_t kPricesAt = 64;
    static_assert(sizeof(TLOMEntry) >= kPricesAt + 8 * sizeof(double));
    while (next()) {
        if (IsMarkerOrBlankLine(line) || line[0] == ' ') {
            if (layOut && !line.empty() && line[0] != ';') nodes.emplace_back();  // a node's own list
            continue;
        }
        SplitPartFields(line, '|', values);
        char* entry = nullptr;
        if (layOut) {
            entry = static_cast<char*>(arena.Allocate(sizeof(TLOMEntry), alignof(TLOMEntry)));
            std::memset(entry, 0, sizeof(TLOMEntry));
            for (size_t i : {partNo, desc})
                if (i < values.size() && !values[i].empty()) {
                    const std::string_view t = values[i];
                    TText::Fixed(arena.Allocate(TText::FixedSize(t.size()), 4), t);
                }
            master.push_back(entry);
            nodes.back().push_back(entry);
        }
        size_t column = 0;
        for (size_t i : prices) {
            if (i >= values.size()) break;
            const std::string_view s = values[i];
            double v = 0;
            if (s.size() == 1 && static_cast<unsigned>(s[0] - '0') < 10)
                v = s[0] - '0';
            else if (!s.empty() && !TryPlainDecimal(s, decimal, v))
                TryStrToFloat(s, v);
            sum += v;
            if (entry && column < 8) std::memcpy(entry + kPricesAt + 8 * column++, &v, sizeof v);
        }
        if (partNo < values.size()) hashes ^= StringHashUpper(values[partNo]);
        ++parts;
    }
    // Printed so that none of the work can be left out.
    std::printf("%zu lines, %zu price columns, sum %.2f, hashes %08x, %zu laid out\n", parts, prices.size(), sum, hashes,
                master.size());
    return 0;
}
