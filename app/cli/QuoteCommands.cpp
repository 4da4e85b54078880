// Quotation files from the command line: show, re-save, copy text, build.
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "catalog/EntryCopy.h"
#include "catalog/QuoteDiscounts.h"
#include "catalog/QuoteModel.h"
#include "library/Json.h"
#include "workspace/QuotePreview.h"

namespace ortello::cli {

// Properties are written in the order the class info lists them; a string type is checked before
// the float kind, ordinal values need a getter, and anything else becomes null.
void WriteContact(JsonWriter& j, const TContactInformation& ci) {
    j.BeginObject();
    for (const TPropInfo* p : ci.ClassInfo().Properties()) {
        j.Key(p->Name);
        if (p->PropType->IsString())
            j.String(p->GetStr(ci));
        else if (p->Kind() == TTypeKind::tkFloat)
            j.Number(p->GetFloat(ci));
        else if (p->GetOrd)
            j.Int(p->GetOrd(ci));
        else
            j.Null();
    }
    j.EndObject();
}

namespace {

// Each line is written with its stored and computed amounts; the closing Total is the list's own
// total.
std::string QuoteJson(const TLOMQuoteList& q) {
    JsonWriter j;
    j.BeginObject();
    j.Field("FileName", q.FileName());
    j.Field("App", q.App());
    j.Field("AppFile", q.AppFile());
    j.Field("TermsGroup", q.TermsGroup());
    j.Field("Description", q.Description());
    j.Field("DiscountSchedule", q.DiscountSchedule());
    j.Field("CurrencyType", TypeTCurrencyType()->EnumName(q.CurrencyType()));
    j.Field("PartRef", TypeTPartRef()->EnumName(q.PartRef()));
    j.Key("ContactInfo");
    WriteContact(j, *q.ContactInfo());
    j.Key("Lines").BeginArray();
    for (int i = 0; i < q.Count(); ++i) {
        const TLOMQuoteEntry& e = *q.Entry(i);
        j.BeginObject();
        j.Field("PartNo", e.PartNo());
        j.Field("PartNumber", e.GetPartNumber());
        j.Field("Desc", e.Desc());
        j.Field("Group", e.Group());
        j.Field("ProdCat", e.ProdCatText());
        j.Field("Quantity", e.Quantity());
        j.Field("Option", e.Option());
        j.Field("IsCable", e.IsCable());
        j.Field("CableLength", e.CableLength());
        j.Field("Discount", e.Discount());
        j.Field("Price", e.GetPrice());
        j.Field("Total", e.GetTotal());
        j.Field("Extended", e.Extended());
        j.Field("GroupTotal", e.GroupTotal());
        j.Field("SubTotal", e.SubTotal());
        j.Field("TotalCost", e.TotalCost());
        j.EndObject();
    }
    j.EndArray();
    j.Field("Total", q.Total());
    j.EndObject();
    return j.str();
}

int Quote(Context& ctx) {
    std::string file, saveTo;
    bool copyText = false, preview = false;
    // One positional file is taken; --save, --copy-text and --preview may stand before or after
    // it.
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--save") {
            if (i + 1 >= ctx.args.size()) throw Exception("--save needs a file");
            saveTo = ctx.args[++i];
        } else if (a == "--copy-text") {
            copyText = true;
        } else if (a == "--preview") {
            preview = true;
        } else if (file.empty()) {
            file = a;
        } else {
            throw Exception("quote takes one file");
        }
    }
    if (file.empty()) throw Exception("quote needs a file");
    // At most one of the three modes may be chosen; with none, the quotation is printed as JSON.
    if ((copyText ? 1 : 0) + (saveTo.empty() ? 0 : 1) + (preview ? 1 : 0) > 1)
        throw Exception("--save, --copy-text and --preview do not go together");
    // Classes are registered before any quotation is read or previewed.
    RegisterAllClasses();
    if (preview) {
        // What the open dialog shows beside the file; nothing for a file that is no quotation.
        TLOMQuoteList shown;
        JsonWriter j(false);
        j.BeginArray();
        // When the preview yields nothing, the output is an empty array.
        if (auto lines = QuoteFilePreview(file, shown))
            for (const std::string& line : *lines) j.String(line);
        j.EndArray();
        ctx.out << j.str() << "\n";
        return 0;
    }
    TLOMQuoteList q;
    q.LoadFromFile(file);
    if (!saveTo.empty()) {
        // Saving writes nothing to the output stream and returns success.
        q.SaveToFile(saveTo);
        return 0;
    }
    if (copyText) {
        // The copy text goes out as the controller makes it, with no newline added.
        ctx.out << QuoteListCopyText(q, *ctx.Module().EntryCopyController1);
        return 0;
    }
    ctx.out << QuoteJson(q) << "\n";
    return 0;
}

struct PartSpec {
    std::string partNo, group;
    int quantity = 1;
    int position = -1;
};

// The text is read as a 64-bit integer first, so values beyond the int range are refused rather
// than wrapped: "0" and "3000000000" are refused, "12" gives 12.
int ParsePositive(const std::string& text, const std::string& what) {
    int64_t v = 0;
    if (!TryStrToInt64(text, v) || v < 1 || v > INT32_MAX)
        throw Exception(Fmt("Invalid %0s \"%0s\": a whole number from 1 up is needed", what, text));
    return static_cast<int>(v);
}

double ParseAmount(const std::string& text, const std::string& what) {
    double v = 0;
    if (!TryStrToFloat(text, v)) throw Exception(Fmt("Invalid %0s \"%0s\"", what, text));
    return v;
}

int Build(Context& ctx) {
    std::string out, schedule, terms, currency;
    std::vector<std::string> options, cables;
    std::vector<PartSpec> specs;
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= ctx.args.size()) throw Exception(a + " needs a value");
            return ctx.args[++i];
        };
        // An empty argument is not taken as an option and falls through to the part form, where it
        // is refused as an empty part number.
        if (a == "-o")
            out = value();
        else if (a == "--currency")
            currency = value();
        else if (a == "--schedule")
            schedule = value();
        else if (a == "--terms")
            terms = value();
        else if (a == "--option")
            options.push_back(value());
        else if (a == "--cable")
            cables.push_back(value());
        else if (!a.empty() && a[0] == '-')
            throw Exception("unknown option " + a);
        else {
            PartSpec s;
            // "A100:3:Rack" gives part A100, quantity 3 and group Rack; "A100" alone gives
            // quantity 1 and no group; "A100::Rack" is refused because the empty quantity is not a
            // number; "A100:3:" leaves the group empty.
            const size_t c1 = a.find(':');
            s.partNo = a.substr(0, c1);
            if (c1 != std::string::npos) {
                const size_t c2 = a.find(':', c1 + 1);
                s.quantity = ParsePositive(a.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1),
                                           "quantity");
                if (c2 != std::string::npos) s.group = a.substr(c2 + 1);
            }
            if (s.partNo.empty()) throw Exception("empty part number in \"" + a + "\"");
            specs.push_back(std::move(s));
        }
    }
    if (out.empty()) throw Exception("quote build needs -o OUT");
    if (specs.empty()) throw Exception("quote build needs at least one part");
    TCurrencyType c = ctUSDollar;
    // A currency is looked up only when given; an unknown one is refused before the catalog is
    // touched.
    if (!currency.empty() && !CurrencyFromIdent(currency, c)) throw Exception("Unknown currency \"" + currency + "\"");

    TLOMNodeData& catalog = *ctx.Module().DAVNodeData1;
    TLOMPartList& parts = catalog.GetParts();
    std::string unknown;
    // Every part is looked up before anything is built, so all unknown numbers are listed together
    // and no file is written.
    for (PartSpec& s : specs) {
        s.position = parts.FindByPartNo(s.partNo);
        if (s.position < 0) unknown += (unknown.empty() ? "" : ", ") + s.partNo;
    }
    if (!unknown.empty()) {
        ctx.err << "Unknown part number(s): " << unknown << "; nothing written\n";
        return 1;
    }
    // No schedule and "Default" in any case are accepted; any other schedule must match a display
    // name.
    if (!schedule.empty() && !SameText(schedule, "Default") && catalog.Schedules().IndexOfDisplayName(schedule) < 0) {
        ctx.err << "Unknown discount schedule \"" << schedule << "\"; nothing written\n";
        return 1;
    }

    TLOMQuoteList q;
    // Without --currency the quotation takes the catalog's current currency.
    q.SetCurrencyType(currency.empty() ? catalog.CurrencyType() : c);
    if (!terms.empty()) q.SetTermsGroup(terms);
    for (const PartSpec& s : specs) {
        const TLOMEntry* part = parts.Entry(s.position);
        // Lines are merged by part number and group, the group being the part's product category
        // when none is given, so "A100:2 A100:3" gives one line of quantity 5.
        const std::string key = s.group.empty() ? std::string(part->ProdCatText()) : s.group;
        const int line = q.IndexOfPartNoAndGroup(part->PartNo(), key);
        if (line >= 0) {
            // A merged part keeps the existing line and only adds to its quantity.
            q.Entry(line)->SetQuantity(q.Entry(line)->Quantity() + s.quantity);
            continue;
        }
        TLOMQuoteEntry* e = q.AddNew();
        e->Assign(part);
        e->SetQuantity(s.quantity);
        if (!s.group.empty()) e->SetGroup(s.group);
    }
    // Finds every line with this part number, ignoring case and across all groups; a part with no
    // line refuses the whole command.
    auto linesOf = [&](const std::string& partNo) {
        std::vector<TLOMQuoteEntry*> found;
        for (int i = 0; i < q.Count(); ++i)
            if (SameText(q.Entry(i)->PartNo(), partNo)) found.push_back(q.Entry(i));
        if (found.empty()) throw Exception("\"" + partNo + "\" is not a line of the quotation");
        return found;
    };
    // Options and cables are applied after all lines exist, so they may name parts given later on
    // the command line.
    for (const std::string& o : options)
        for (TLOMQuoteEntry* e : linesOf(o)) e->SetOption(true);
    for (const std::string& spec : cables) {
        // PARTNO:LENGTH:PERFOOT[:BASE]
        std::vector<std::string> f;
        size_t s = 0;
        // "C1:25:1.5:10" splits into C1, 25, 1.5 and 10; with no fourth field the base cable price
        // is 0.
        for (size_t e; (e = spec.find(':', s)) != std::string::npos; s = e + 1) f.push_back(spec.substr(s, e - s));
        f.push_back(spec.substr(s));
        if (f.size() < 3 || f.size() > 4) throw Exception("--cable needs PARTNO:LENGTH:PERFOOT[:BASE], not \"" + spec + "\"");
        const int length = ParsePositive(f[1], "cable length");
        const double perFoot = ParseAmount(f[2], "price per foot");
        const double base = f.size() == 4 ? ParseAmount(f[3], "base cable price") : 0.0;
        for (TLOMQuoteEntry* e : linesOf(f[0])) {
            e->SetIsCable(true);
            e->SetCableLength(length);
            e->SetPricePerFoot(perFoot);
            e->SetBaseCablePrice(base);
        }
    }
    // Lines carry the catalog's discounts; the quotation's own schedule decides.
    ApplyScheduleToQuote(catalog, q, schedule.empty() ? "Default" : schedule);
    // Totals are recalculated after the schedule's discounts are in place and before saving, so
    // the file and the printed JSON carry the same totals.
    q.RecalculateTotals();
    q.SaveToFile(out);
    ctx.out << QuoteJson(q) << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> QuoteCommands() {
    return {
        {"quote", "FILE [--save OUT | --copy-text | --preview]", Quote},
        {"quote build",
         "-o OUT [--currency ctX] [--schedule DISPLAYNAME] [--terms NAME] [--option PARTNO]... "
         "[--cable PARTNO:LENGTH:PERFOOT[:BASE]]... PARTNO[:QTY[:GROUP]]...",
         Build},
    };
}

}  // namespace ortello::cli
