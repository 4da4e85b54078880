// Site price update files and the Tools menu's sibling programs.
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "library/Json.h"
#include "online/ExternalTools.h"
#include "online/MainWindowTools.h"
#include "platform/MenuPort.h"
#include "salesdata/SitePriceUpdate.h"

namespace ortello::cli {

namespace {

// Each quote entry becomes one object of six fields; an empty list gives [].
void WriteQuoteList(JsonWriter& j, const TLOMQuoteList& q) {
    j.BeginArray();
    for (int i = 0; i < q.Count(); ++i) {
        const TLOMQuoteEntry& e = *q.Entry(i);
        j.BeginObject();
        j.Field("Quantity", e.Quantity());
        j.Field("Price", e.GetPrice());
        j.Field("Desc", e.Desc());
        j.Field("PartNo", e.PartNo());
        j.Field("ProdCat", e.ProdCatText());
        j.Field("RootPartNumber", e.RootPartNumber());
        j.EndObject();
    }
    j.EndArray();
}

// Reads the same file twice. plain is loaded without catalog data. completed gets the catalog
// through SetDAVData before its LoadFile, so only its load can draw on the catalog. Both are
// printed, so the two can be compared.
int SitePriceUpdate(Context& ctx) {
    if (ctx.args.size() != 1) throw Exception("spup needs one site price update file");
    const std::string& file = ctx.args[0];
    // A missing file raises EFileDoesNotExist here, before either load is tried.
    if (!FileExists(file)) throw EFileDoesNotExist(Fmt(kFileDoesNotExist, file));
    TDataModule1& dm = ctx.Module();

    TSPUPFile plain, completed;
    plain.LoadFile(file);
    completed.SetDAVData(dm.DAVNodeData1);
    completed.LoadFile(file);

    JsonWriter j;
    j.BeginObject();
    j.Key("header").BeginObject();
    // The header's fields are not named here: every reflected property is written as a string
    // under its own property name.
    for (const TPropInfo* p : plain.Header().ClassInfo().Properties()) j.Field(p->Name, p->GetStr(plain.Header()));
    j.EndObject();
    j.Key("sites").BeginArray();
    for (int s = 0; s < plain.Sites().Count(); ++s) {
        const TSPUPSite& site = *plain.Sites().Site(s);
        j.BeginObject();
        // Site sections are named from 1, so the first site, at index 0, is asked for section name
        // 1.
        j.Field("section", TSPUPFile::SiteSectionName(s + 1));
        for (const TPropInfo* p : site.ClassInfo().Properties()) j.Field(p->Name, p->GetStr(site));
        j.Key("parts_read").BeginArray();
        for (int i = 0; i < site.Count(); ++i) {
            const TSPUPSitePart& part = *site.Part(i);
            j.BeginObject();
            j.Field("Quantity", part.Quantity());
            j.Field("UoM", TypeTUoM()->EnumName(static_cast<int>(part.UoM())));
            j.Field("RootPartNumber", part.RootPartNumber());
            j.Field("PartNo", part.PartNo());
            j.Field("Desc", part.Desc());
            j.Field("Price", part.Price());
            j.EndObject();
        }
        j.EndArray();
        j.Key("parts_completed").BeginArray();
        // The completed site is looked up by the same index, which relies on both loads of the one
        // file giving the same list of sites.
        const TSPUPSite& done = *completed.Sites().Site(s);
        for (int i = 0; i < done.Count(); ++i) {
            const TSPUPSitePart& part = *done.Part(i);
            j.BeginObject();
            j.Field("PartNo", part.PartNo());
            j.Field("Desc", part.Desc());
            j.Field("Price", part.Price());
            j.Field("ProdCat", part.ProdCatText());
            j.Field("RootPartNumber", part.RootPartNumber());
            j.EndObject();
        }
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();
    j.Key("quote_list");
    WriteQuoteList(j, completed.QuoteList());
    j.Key("quote_list_without_catalog");
    WriteQuoteList(j, plain.QuoteList());
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

// The main window's tools after discovery and purge, with their items in a menu of their own.
struct LoadedTools {
    TMemoryMenu menu;
    TVelmarExternalTools tools;
    LoadedTools() {
        // The tools are configured first. The menu is attached before Loaded, so whatever Loaded
        // does with the menu goes to this in-memory one.
        ConfigureMainWindowTools(tools.Tools());
        tools.SetToolMenu(&menu);
        tools.Loaded();
    }
    // tools is declared after menu and so is destroyed first. Detaching here clears its menu
    // pointer before either member goes away.
    ~LoadedTools() { tools.SetToolMenu(nullptr); }
};

int Tools(Context& ctx) {
    if (!ctx.args.empty()) throw Exception("tools takes no arguments");
    // Called only for its effect before the tools load; the returned module is not used.
    ctx.Module();
    LoadedTools loaded;
    const TExternalTools& tools = loaded.tools.Tools();
    JsonWriter j;
    j.BeginArray();
    for (int i = 0; i < tools.Count(); ++i) {
        const TExternalTool& t = *tools.Tool(i);
        j.BeginObject();
        j.Field("EXEName", t.EXEName());
        j.Field("Folder", t.Folder());
        j.Field("MenuCaption", t.MenuCaption());
        j.Field("Visible", t.Visible());
        j.Field("AvailCode", t.AvailCode());
        j.Field("OutputFile", t.OutputFile());
        j.Field("Command", t.Command());
        j.Field("DeleteOutput", t.DeleteOutput());
        j.Field("ExeFile", t.ExeFile());
        j.Field("ExeTitle", t.ExeTitle());
        j.Key("MenuItem");
        // A tool with no menu item gets a JSON null instead of a caption.
        if (t.MenuItem())
            j.String(t.MenuItem()->Caption());
        else
            j.Null();
        j.EndObject();
    }
    j.EndArray();
    ctx.out << j.str() << "\n";
    return 0;
}

// Takes the executable name and at most one parameter; with none given, the tool runs with an
// empty string. A tool that is not installed gives an error message and exit code 1. Otherwise the
// command returns 0 whatever the tool's own exit code, which is reported in the JSON.
int RunTool(Context& ctx) {
    if (ctx.args.empty() || ctx.args.size() > 2) throw Exception("run-tool needs a tool's executable name and at most one parameter");
    ctx.Module();
    LoadedTools loaded;
    const int i = loaded.tools.Tools().IndexOfExe(ctx.args[0]);
    if (i < 0) {
        ctx.err << "No tool \"" << ctx.args[0] << "\" is installed\n";
        return 1;
    }
    TExternalTool& tool = *loaded.tools.Tools().Tool(i);
    const int code = tool.RunWith(ctx.args.size() == 2 ? ctx.args[1] : std::string());
    JsonWriter j;
    j.BeginObject();
    j.Field("exitCode", code);
    j.Field("outputFile", tool.OutputFile());
    // Checked after the run, so it shows whether the tool left its output file behind.
    j.Field("outputExists", FileExists(tool.OutputFile()));
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> ToolCommands() {
    return {
        {"spup", "FILE", SitePriceUpdate},
        {"tools", "", Tools},
        {"run-tool", "EXENAME [PARAMETER]", RunTool},
    };
}

}  // namespace ortello::cli
