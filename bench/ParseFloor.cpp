// What every part line costs before anything is stored: reading the file,
// transcoding, splitting, converting the price columns and hashing the part
// number, with the loader's own functions. catalog-startup.sh times it beside
// the whole start-up, so the share the entries' storage takes is plain.
//
//   ortello-bench-parsefloor CATALOG
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogEntries.h"
#include "library/Indexer.h"
#include "library/LineReader.h"
#include "library/Numbers.h"
#include "library/PartRecords.h"
#include "library/Text.h"

using namespace ortello;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ortello-bench-parsefloor CATALOG\n");
        return 2;
    }
    TLineReader reader(argv[1], size_t{128} << 10);
    std::string_view line;
    std::string decoded;
    auto next = [&] { return NextLineAsUtf8(reader, line, decoded); };
    if (!next()) return 1;
    // The columns the loader reads: its field list, bound to the entry's properties.
    std::vector<std::string_view> header;
    const std::string headerLine(line);
    SplitPartFields(headerLine, '|', header);
    std::vector<size_t> prices;
    size_t partNo = SIZE_MAX;
    const auto& fields = DefaultDAVFields();
    for (size_t i = 0; i < header.size(); ++i) {
        bool read = false;
        for (const std::string& f : fields) read = read || SameText(f, header[i]);
        const TPropInfo* prop = read ? TLOMEntry::StaticClass().FindProperty(header[i]) : nullptr;
        if (!prop) continue;
        if (prop->Kind() == TTypeKind::tkFloat) prices.push_back(i);
        if (SameText(header[i], "PartNo")) partNo = i;
    }
    next();  // captions

    std::vector<std::string_view> values;
    const char decimal = FormatSettings().DecimalSeparator;
    size_t parts = 0;
    double sum = 0;
    uint32_t hashes = 0;
    while (next()) {
        if (IsMarkerOrBlankLine(line) || line[0] == ' ') continue;
        SplitPartFields(line, '|', values);
        for (size_t i : prices) {
            if (i >= values.size()) break;
            const std::string_view s = values[i];
            double v = 0;
            if (s.size() == 1 && static_cast<unsigned>(s[0] - '0') < 10)
                v = s[0] - '0';
            else if (!s.empty() && !TryPlainDecimal(s, decimal, v))
                TryStrToFloat(s, v);
            sum += v;
        }
        if (partNo < values.size()) hashes ^= StringHashUpper(values[partNo]);
        ++parts;
    }
    // Printed so that none of the work can be left out.
    std::printf("%zu lines, %zu price columns, sum %.2f, hashes %08x\n", parts, prices.size(), sum, hashes);
    return 0;
}
