// The data module's record sets from the command line: field layout and records
// as the views read them, and a field assignment as the contact box makes it.
#include <cmath>
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "dataviews/Datasets.h"
#include "library/Json.h"

namespace ortello::cli {

namespace {

// Writes one field of the current record: integer types and floats as JSON numbers, date-times as
// whole milliseconds, and every other type through its string form.
void WriteValue(JsonWriter& j, TField& f) {
    switch (f.DataType()) {
        case TFieldType::ftInteger: j.Int(f.AsInteger()); break;
        case TFieldType::ftLargeint: j.Int(f.AsLargeInt()); break;
        case TFieldType::ftFloat: j.Number(f.AsFloat()); break;
        // Whole milliseconds: written as an integer, not in exponent form.
        case TFieldType::ftDateTime: j.Int(std::llround(static_cast<TDateTimeField&>(f).AsMSecs())); break;
        default: j.String(f.AsString()); break;
    }
}

// The layout and every record, read from the first to the last.
std::string DatasetJson(TBaseListDataset& ds) {
    // An already open dataset is used as it stands and a closed one is opened first, so a caller
    // may pass either.
    if (!ds.Active()) ds.Open();
    JsonWriter j;
    j.BeginObject();
    j.Key("fields").BeginArray();
    // Field definitions and layout entries are read by the same index, so the layout must hold at
    // least as many entries as there are definitions.
    for (int i = 0; i < ds.FieldDefs().Count(); ++i) {
        const TFieldDef& d = ds.FieldDefs().Items(i);
        j.BeginObject();
        j.Field("name", d.Name);
        j.Field("type", FieldTypeName(d.DataType));
        j.Field("size", d.Size);
        j.Field("offset", ds.Layout().Items(i)->Offset);
        j.EndObject();
    }
    j.EndArray();
    j.Field("recordSize", ds.RecordSize());
    j.Field("bookmarkOffset", ds.BookmarkOffset());
    j.Key("records").BeginArray();
    // Each record becomes an array of values in field order, so three fields and two records give
    // two arrays of three; the walk leaves the cursor at the end of the dataset.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        j.BeginArray();
        for (int i = 0; i < ds.FieldCount(); ++i) WriteValue(j, *ds.Fields(i));
        j.EndArray();
    }
    j.EndArray();
    j.EndObject();
    return j.str();
}

// The quotation file loaded into the grid's dataset.
TQuoteDataset& LoadQuote(Context& ctx, const std::string& file) {
    // The module's single quotation dataset is reused: it is closed before the file is read so
    // that reopening it shows the new list.
    TQuoteDataset& ds = *ctx.Module().QuoteDataset1;
    ds.Close();
    ds.QuoteList()->LoadFromFile(file);
    ds.Open();
    return ds;
}

int DatasetQuote(Context& ctx) {
    if (ctx.args.size() != 1) throw Exception("dataset quote needs one quotation file");
    ctx.out << DatasetJson(LoadQuote(ctx, ctx.args[0])) << "\n";
    return 0;
}

int DatasetContact(Context& ctx) {
    if (ctx.args.size() != 1) throw Exception("dataset contact needs one quotation file");
    // Only the quotation is loaded here; the contact dataset is then read from the module as it
    // stands after that load.
    LoadQuote(ctx, ctx.args[0]);
    ctx.out << DatasetJson(*ctx.Module().ContactDataset) << "\n";
    return 0;
}

int DatasetSite(Context& ctx) {
    if (!ctx.args.empty()) throw Exception("dataset site takes no arguments");
    ctx.out << DatasetJson(*ctx.Module().SiteInfoDataSet1) << "\n";
    return 0;
}

int DatasetSetContact(Context& ctx) {
    std::vector<std::string> words;
    std::string out;
    // "-o OUT" may stand anywhere among the arguments and the other words keep their order, so
    // "q.otq -o out.otq Name Ann" gives FILE q.otq, FIELD Name and TEXT Ann.
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "-o") {
            if (i + 1 >= ctx.args.size()) throw Exception("-o needs a file");
            out = ctx.args[++i];
        } else {
            words.push_back(ctx.args[i]);
        }
    }
    if (words.size() != 3 || out.empty()) throw Exception("dataset set contact needs FILE FIELD TEXT -o OUT");
    TQuoteDataset& quote = LoadQuote(ctx, words[0]);
    TAttachPropDataSet& contact = *ctx.Module().ContactDataset;
    contact.Open();
    TField& field = contact.FieldByName(words[1]);
    std::string oldText, newText;
    // The handler records the old and new text of the change; if it never fires, both are written
    // as empty strings.
    contact.OnFieldChanging = [&](TPersistent*, TField*, const std::string& o, const std::string& n) {
        oldText = o;
        newText = n;
    };
    contact.Edit();
    // A value the field refuses cancels the edit and fails with its message before anything is
    // saved.
    try {
        field.SetAsString(words[2]);
    } catch (const std::exception& e) {
        contact.Cancel();
        ctx.err << e.what() << "\n";
        return 1;
    }
    // The edit is posted before saving, so the output file gets the quotation list with the change
    // in it.
    contact.Post();
    quote.QuoteList()->SaveToFile(out);
    JsonWriter j;
    j.BeginObject();
    j.Field("old", oldText);
    j.Field("new", newText);
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> DatasetCommands() {
    return {
        {"dataset quote", "FILE", DatasetQuote},
        {"dataset contact", "FILE", DatasetContact},
        {"dataset site", "", DatasetSite},
        {"dataset set contact", "FILE FIELD TEXT -o OUT", DatasetSetContact},
    };
}

}  // namespace ortello::cli
