// The quote report from the command line: the page model, and exported files.
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "catalog/QuoteModel.h"
#include "library/Json.h"
#include "reports/QuoteReports.h"
#include "reports/ReportExport.h"

namespace ortello::cli {

namespace {

// The fields are filled by ParseReportArgs. file is the one positional argument. format starts as
// qfVelmar and is replaced by --format. to and -o are only read when exporting, so for the report
// command they stay empty.
struct ReportArgs {
    std::string file;
    TQuoteReportFormat format = TQuoteReportFormat::qfVelmar;
    std::string to;
    std::string out;
};

// Walks the arguments once, left to right. For example, ["q.otq", "--format", "customer"] gives
// file "q.otq" and the customer format. A second positional argument is refused, because file is
// no longer empty. Without exporting, --to and -o start with '-' and so fall through to
// "Unexpected argument".
ReportArgs ParseReportArgs(const std::vector<std::string>& args, bool exporting) {
    ReportArgs r;
    bool formatGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Throws when the option is the last argument. Otherwise it advances the loop index, so
        // the value is not read again as an argument of its own.
        auto value = [&](const char* what) -> const std::string& {
            if (i + 1 >= args.size()) throw Exception(Fmt("%0s needs a value", what));
            return args[++i];
        };
        if (a == "--format") {
            const std::string& f = value("--format");
            if (!QuoteReportFormatFromName(f, r.format))
                throw Exception(Fmt("Unknown report format \"%0s\" (velmar or customer)", f));
            formatGiven = true;
        } else if (exporting && a == "--to") {
            r.to = value("--to");
        } else if (exporting && a == "-o") {
            r.out = value("-o");
        } else if (r.file.empty() && !a.empty() && a[0] != '-') {
            r.file = a;
        } else {
            throw Exception(Fmt("Unexpected argument \"%0s\"", a));
        }
    }
    if (r.file.empty()) throw Exception("A quotation file is needed");
    // Export needs an explicit --format even though the default would work; formatGiven is the
    // only record that the option was seen.
    if (exporting) {
        if (!formatGiven) throw Exception("export needs --format velmar|customer");
        if (r.to.empty()) throw Exception("export needs --to pdf|png|html|rtf|xlsx|csv");
        if (r.out.empty()) throw Exception("export needs -o OUT");
    }
    return r;
}

// The previewed quotation gives lines, currency and terms; here it is also the
// one whose contact block prints.
TPageModel LayOut(Context& ctx, const ReportArgs& r) {
    TDataModule1& dm = ctx.Module();
    TLOMQuoteList quote;
    quote.LoadFromFile(r.file);
    // The report module must really be a TdmOrtelloQuoteReports. A null module or another type
    // fails the cast and is reported as unavailable.
    auto* reports = dynamic_cast<TdmOrtelloQuoteReports*>(dm.QuoteReports.get());
    if (!reports) throw Exception("The report module is not available");
    // The format is set on the shared report module before Run, so the layout uses it.
    reports->SetFormat(r.format);
    // The quotation's contact info is dereferenced, so the loaded quotation must have one.
    return reports->Run(quote, *quote.ContactInfo(), Date());
}

// Prints the laid-out page model as JSON. Bad arguments and layout failures leave as exceptions,
// not as an exit code.
int Report(Context& ctx) {
    const ReportArgs r = ParseReportArgs(ctx.args, false);
    ctx.out << PageModelJson(LayOut(ctx, r)) << "\n";
    return 0;
}

int Export(Context& ctx) {
    const ReportArgs r = ParseReportArgs(ctx.args, true);
    TExportFormat to;
    // The export format name is checked before the quotation is loaded, so a bad --to fails
    // without any layout work.
    if (!ExportFormatFromName(r.to, to)) throw Exception(Fmt("Unknown export format \"%0s\"", r.to));
    const TPageModel model = LayOut(ctx, r);
    const std::vector<std::string> files = ExportReport(model, to, r.out);
    JsonWriter j;
    j.BeginObject();
    j.Field("format", model.Format);
    j.Field("to", ExportFormatName(to));
    j.Field("pages", static_cast<int>(model.Pages.size()));
    j.Key("files").BeginArray();
    // Each path that ExportReport returns is listed, in its order.
    for (const std::string& f : files) j.String(f);
    j.EndArray();
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

// The usage strings here are text only; each command does its own argument checking.
std::vector<CommandInfo> ReportCommands() {
    return {
        {"report", "FILE [--format velmar|customer]", Report},
        {"export", "FILE --format velmar|customer --to pdf|png|html|rtf|xlsx|csv -o OUT", Export},
    };
}

}  // namespace ortello::cli
