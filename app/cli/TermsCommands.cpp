// Terms and conditions from the command line.
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "library/Json.h"
#include "salesdata/TermsAndConditions.h"

namespace ortello::cli {

namespace {

// Writes the lines as one JSON array of strings, in order; an empty list gives [].
void WriteLines(JsonWriter& j, const TStrings& lines) {
    j.BeginArray();
    for (int i = 0; i < lines.Count(); ++i) j.String(lines[i]);
    j.EndArray();
}

// SelectGroup runs before any output, so "selected" reflects the group named on the command line.
// With no argument it shows whichever group the shared groups object already has selected.
int Terms(Context& ctx) {
    if (ctx.args.size() > 1) throw Exception("terms takes at most one group name");
    TDataModule1& dm = ctx.Module();
    const TOrtelloTAndCList& clauses = *dm.OrtelloTerms1->TermsList();
    TOrtelloTermsGroups& groups = *dm.OrtelloTermsGroups1;
    // This changes the data module's groups object itself, not a copy, so the selection stays for
    // anything that uses the module later.
    if (!ctx.args.empty()) groups.SelectGroup(ctx.args[0]);

    JsonWriter j;
    j.BeginObject();
    j.Key("clauses").BeginArray();
    for (int i = 0; i < clauses.Count(); ++i) {
        const TOrtelloTAndC& c = *clauses.Item(i);
        j.BeginObject();
        j.Field("Name", c.Name());
        j.Field("Title", c.Title());
        j.Field("Required", c.Required());
        j.Field("ReadOnly", c.ReadOnly());
        j.Key("Text");
        WriteLines(j, *c.Text());
        j.EndObject();
    }
    j.EndArray();
    j.Key("groups").BeginArray();
    // GroupsList() is asked for again on each pass rather than held in a local.
    for (int i = 0; i < groups.GroupsList()->Count(); ++i) {
        const TOrtelloTermsGroup& g = *groups.GroupsList()->Item(i);
        j.BeginObject();
        j.Field("Name", g.Name());
        j.Key("Terms");
        WriteLines(j, *g.Terms());
        j.EndObject();
    }
    j.EndArray();
    j.Key("selected").BeginArray();
    // Only the names of the selected group's terms are written; their full clauses are already in
    // "clauses".
    for (int i = 0; i < groups.GroupTerms()->Count(); ++i) j.String(groups.GroupTerms()->Item(i)->Name());
    j.EndArray();
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> TermsCommands() { return {{"terms", "[GROUP]", Terms}}; }

}  // namespace ortello::cli
