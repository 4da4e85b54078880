// Obsolete parts with their availability codes, and a part's specification pages,
// as the data module loads them and the windows show them.
#include "app/cli/CliCommands.h"
#include "catalog/Availability.h"
#include "catalog/SpecMasters.h"
#include "library/Json.h"
#include "specpages/SpecMasterServer.h"
#include "specpages/SpecPageFiles.h"

namespace ortello::cli {

namespace {

// Writes the lines as a JSON array of strings, in order.
void WriteStrings(JsonWriter& j, const TStrings& lines) {
    j.BeginArray();
    for (int i = 0; i < lines.Count(); ++i) j.String(lines[i]);
    j.EndArray();
}

// Each entry gives both its numeric price and its formatted price text.
void WriteAvailEntries(JsonWriter& j, const TGroup& group) {
    j.Key("entries").BeginArray();
    for (int i = 0; i < group.EntryCount(); ++i) {
        const TLOMAvailEntry& e = *group.Entry(i);
        j.BeginObject();
        j.Field("PartNo", e.PartNo());
        j.Field("Desc", e.Desc());
        j.Field("Price", e.GetPrice());
        j.Field("PriceText", e.FormattedPrice());
        j.EndObject();
    }
    j.EndArray();
}

// Writes one code as an object. Obsolete groups carry their number, price and entries; replacement
// groups also carry price text and their caption with and without savings. The obsolete page HTML
// follows as an array of lines.
void WriteCode(JsonWriter& j, const TAvailabilityCode& code) {
    j.BeginObject();
    j.Field("PartNum", code.PartNum());
    j.Field("Avail_Code", code.Avail_Code());
    j.Field("Sub_Numbers", code.Sub_Numbers());
    j.Field("Ext_Notes", code.Ext_Notes());
    j.Field("Int_Notes", code.Int_Notes());
    j.Field("obsolete_resolved", code.ObsoleteResolved());
    j.Field("replacements_resolved", code.ReplacementsResolved());
    j.Field("base_price", code.BasePrice());
    j.Key("obsolete_groups").BeginArray();
    const TGroupList& old = code.ObsoleteGroups();
    for (int g = 0; g < old.Count(); ++g) {
        j.BeginObject();
        j.Field("number", old.Group(g)->Number());
        j.Field("price", old.Group(g)->Price());
        WriteAvailEntries(j, *old.Group(g));
        j.EndObject();
    }
    j.EndArray();
    j.Key("replacement_groups").BeginArray();
    const TGroupList& repl = code.ReplacementGroups();
    for (int g = 0; g < repl.Count(); ++g) {
        const TGroup& group = *repl.Group(g);
        j.BeginObject();
        j.Field("number", group.Number());
        j.Field("price", group.Price());
        j.Field("price_text", group.PriceText());
        // Both forms of the caption come from the same code, differing only in the flag passed to
        // GroupCaption.
        j.Field("caption_with_savings", code.GroupCaption(group, true));
        j.Field("caption_plain", code.GroupCaption(group, false));
        WriteAvailEntries(j, group);
        j.EndObject();
    }
    j.EndArray();
    TStringList html;
    ObsoletePageHTML(code, html);
    j.Key("html");
    WriteStrings(j, html);
    j.EndObject();
}

int Avail(Context& ctx) {
    // The command reads only the loaded data module and prints one JSON object: the obsolete
    // parts, every availability code, and the explorer items.
    if (!ctx.args.empty()) throw Exception("avail takes no arguments");
    TDataModule1& dm = ctx.Module();
    JsonWriter j;
    j.BeginObject();
    j.Key("obsolete_parts").BeginArray();
    const TObsoletePartList& parts = *dm.ObsoleteParts1->Parts();
    for (int i = 0; i < parts.Count(); ++i) {
        j.BeginObject();
        j.Field("PartNo", parts.Part(i)->PartNo());
        j.Field("Desc", parts.Part(i)->Desc());
        j.Field("Price", parts.Part(i)->Price());
        j.EndObject();
    }
    j.EndArray();
    const TAvailabilityCodeList& codes = *dm.AvailabilityCodes->Codes();
    j.Key("codes").BeginArray();
    for (int i = 0; i < codes.Count(); ++i) WriteCode(j, *codes.Code(i));
    j.EndArray();
    j.Key("explorer_items").BeginArray();
    // Each explorer item is written as a three-string array: its part number, its description and
    // the PartNum of the code it refers to.
    for (const TObsoleteExplorerItem& item : ObsoleteExplorerItems(codes)) {
        j.BeginArray();
        j.String(item.PartNo);
        j.String(item.Desc);
        j.String(item.Code->PartNum());
        j.EndArray();
    }
    j.EndArray();
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

int SpecFields(Context& ctx) {
    // Each spec-fields item's name becomes a key, and its value is that item's field list.
    const TSpecFieldsList& list = *ctx.Module().SpecMasters1->SpecFields();
    JsonWriter j;
    j.BeginObject();
    for (int i = 0; i < list.Count(); ++i) {
        j.Key(list.Item(i)->Name());
        WriteStrings(j, *list.Item(i)->Fields());
    }
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

int Spec(Context& ctx) {
    // "--fields" is tested before the argument count, so only a lone "--fields" lists the fields;
    // anything else must be exactly one part number.
    if (ctx.args.size() == 1 && ctx.args[0] == "--fields") return SpecFields(ctx);
    if (ctx.args.size() != 1) throw Exception("spec needs one part number, or --fields");
    TDataModule1& dm = ctx.Module();
    TLOMNodeData& cat = *dm.DAVNodeData1;
    TLOMEntry* entry = cat.EntryAt(cat.GetParts().FindByPartNo(ctx.args[0]));
    // A part that is not in the catalog shows up as a null entry and is reported on the error
    // stream with exit code 1.
    if (!entry) {
        ctx.err << "Part \"" << ctx.args[0] << "\" was not found in the catalog\n";
        return 1;
    }
    TSpecMasters& specs = *dm.SpecMasters1;

    // The specification window's part: created pages, then a part change.
    TSpecMasterServer server;
    server.SetSpecMaster(&specs);
    TSpecPageFiles files;
    // A file that cannot be opened is reported and the command goes on; any other exception
    // reaches Run, which exits with 1.
    try {
        files.CreatePages();
    } catch (const EFOpenError& e) {
        // The window could not be built; the part change below still shows its pages.
        ctx.err << e.Message() << "\n";
    }
    TSpecMasterClient client;
    client.SetSpecServer(&server);
    // The client is hooked up before SelectPart, so the part change reaches the page files. The
    // lambda captures files and server by reference, and both live until this function returns.
    client.OnPartChange = [&](TObject*, TLOMEntry*) { files.PartChanged(server); };
    server.SelectPart(entry);

    JsonWriter j;
    j.BeginObject();
    j.Field("PartNo", entry->PartNo());
    j.Field("Specmaster", entry->Specmaster());
    j.Field("HasSpec", specs.HasSpec(*entry));
    j.Key("spec_record_PartNum");
    // Written as null when the part has no spec record.
    if (const TBaseSpecMasterEntry* record = specs.FindSpecRecord(*entry))
        j.String(record->PartNum());
    else
        j.Null();
    TSpecMasterValidEntries values;
    specs.GetSpecValues(*entry, values);
    j.Key("SpecValues").BeginArray();
    for (int i = 0; i < values.Count(); ++i) {
        j.BeginArray();
        j.String(values.Entry(i)->Caption());
        j.String(values.Entry(i)->Value());
        j.EndArray();
    }
    j.EndArray();
    TStringList patterns;
    specs.GetPatternFiles(*entry, patterns);
    j.Key("PatternFiles");
    WriteStrings(j, patterns);
    j.Key("SpecPage");
    WriteStrings(j, server.SpecPage());
    j.Key("DocumentsPage");
    WriteStrings(j, server.DocumentsPage());
    // These server values are read after SelectPart, so they describe the selected part.
    j.Field("DefaultDocument", server.DefaultDocument());
    j.Field("FrameLine7", files.FrameAddress());
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> CatalogDataCommands() {
    return {
        {"avail", "", Avail},
        {"spec", "PARTNO | --fields", Spec},
    };
}

}  // namespace ortello::cli
