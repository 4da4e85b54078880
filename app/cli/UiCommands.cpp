// The catalog explorer's searches without a window: the keyword search's result
// list and the part the part-number search moves to.
#include "app/cli/CliCommands.h"
#include "library/Json.h"
#include "ui/CatalogSearch.h"
#include "ui/PartTexts.h"

namespace ortello::cli {

namespace {

// --partno and --desc each take the next argument, and a repeated option keeps the last pattern.
// If either option is the last argument, the error says it needs a pattern. --case takes no value,
// and anything else is refused.
int Search(Context& ctx) {
    TKeywordQuery q;
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        // The ternary picks which field of the query gets the pattern.
        if ((a == "--partno" || a == "--desc") && i + 1 < ctx.args.size())
            (a == "--partno" ? q.PartNumberPattern : q.DescriptionPattern) = ctx.args[++i];
        else if (a == "--case")
            q.CaseSensitive = true;
        else
            throw Exception(a == "--partno" || a == "--desc" ? a + " needs a pattern" : "unknown argument " + a);
    }
    TLOMNodeData& cat = *ctx.Module().DAVNodeData1;
    // A fresh index is built on every run; nothing is kept between commands.
    TPartSearchIndex index;
    TPartRows rows;
    TKeywordSearch(index, cat.GetParts(), q).Run(rows);
    JsonWriter j;
    j.BeginArray();
    // Each hit is written as a three-item array: part number, description and price text.
    for (const TLOMEntry* e : rows.Entries()) {
        j.BeginArray();
        j.String(e->GetPartNumber());
        j.String(e->Desc());
        j.String(PriceText(*e));
        j.EndArray();
    }
    j.EndArray();
    ctx.out << j.str() << "\n";
    return 0;
}

// Takes exactly one text. When no part matches, it writes a message to the error stream and
// returns 1 without printing any JSON.
int FindPartNo(Context& ctx) {
    if (ctx.args.size() != 1) throw Exception("find-partno needs one text");
    TLOMNodeData& cat = *ctx.Module().DAVNodeData1;
    const TLOMEntry* e = FindPartByNumber(cat.GetParts(), ctx.args[0]);
    if (!e) {
        ctx.err << "No part number begins with \"" << ctx.args[0] << "\"\n";
        return 1;
    }
    JsonWriter j;
    j.BeginObject();
    j.Field("PartNumber", e->GetPartNumber());
    j.Key("NodePath");
    // A part with no parent node gets a null path.
    if (e->Parent())
        j.String(e->Parent()->Path());
    else
        j.Null();
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> UiCommands() {
    return {
        {"search", "[--partno PATTERN] [--desc PATTERN] [--case]", Search},
        {"find-partno", "TEXT", FindPartNo},
    };
}

}  // namespace ortello::cli
