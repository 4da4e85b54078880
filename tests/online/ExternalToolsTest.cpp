/*
 * Tests the tool collection that finds sibling programs by executable name or availability code,
 * and the component that merges it with programs registered under kVelmarKey and lists them on a
 * menu. Fixtures build a settings store inside a test home and register programs there. They then
 * load the component the way the main window does: configure the default tools, attach the store
 * and the menu, then call Loaded. Launches either run recording scripts for real or go to an
 * in-memory process port installed for a single test.
 */
#include "online/ExternalTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "online/MainWindowTools.h"
#include "platform/MenuPort.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"
#include "tests/TestHome.h"
#include "tests/online/ToolScripts.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// A home whose registry lists sibling programs; each registered program can be
// given an executable in its own folder.
struct ToolHome : TTestHome {
    // The store is the home's registry.ini, so each test's registrations stay in its own folder.
    TSettingsStore store;
    ToolHome() : TTestHome("tools"), store((dir / "registry.ini").string()) {}

    // Registers a program under Software\Velmar\<key>; with `install` its
    // executable is written (a recording script) into the folder.
    std::string Register(const std::string& key, const std::string& exeName, const std::string& caption,
                         bool install = true) {
        // Each program gets programs/<key> under the home, and the key may hold blanks, e.g. "Site
        // Design".
        const fs::path folder = dir / "programs" / key;
        fs::create_directories(folder);
        const std::string k = std::string(kVelmarKey) + "\\" + key;
        store.WriteString(k, "EXEName", exeName);
        store.WriteString(k, "Path", folder.string());  // no trailing '/': one is added
        if (!caption.empty()) store.WriteString(k, "MenuCaption", caption);
        if (install) WriteRecordingTool(folder, exeName);
        // The folder is returned with a trailing '/', the form Folder() reports, so tests can
        // compare against it or append file names directly.
        return folder.string() + "/";
    }
};

// The main window's component as the window builds it, over an in-memory menu.
struct LoadedTools {
    TMemoryMenu menu;
    TVelmarExternalTools tools;
    // The default tools must exist before Loaded merges registrations into them, and the store and
    // menu must be attached first so Loaded can read the registry and add menu items.
    LoadedTools(TSettingsStore& store, const TMainWindowToolHandlers& handlers = {}) {
        ConfigureMainWindowTools(tools.Tools(), handlers);
        tools.SetSettingsStore(&store);
        tools.SetToolMenu(&menu);
        tools.Loaded();
    }
    // Detaching the menu removes the component's items from it and clears each tool's item
    // pointer, as the merge test checks, before the component is destroyed.
    ~LoadedTools() { tools.SetToolMenu(nullptr); }
    // Returns nullptr when no tool matches, so tests that dereference the result rely on that tool
    // having survived loading.
    TExternalTool* Find(const std::string& name) {
        const int i = tools.Tools().IndexOfExe(name);
        return i < 0 ? nullptr : tools.Tools().Tool(i);
    }
    // Captions in menu order, which is how tests check which tools are listed and in what
    // sequence.
    std::vector<std::string> Captions() const {
        std::vector<std::string> c;
        for (int i = 0; i < menu.Count(); ++i) c.push_back(menu.Items(i).Caption);
        return c;
    }
};

// Replaces the process port for one test.
struct FakeProcesses {
    TMemoryProcessPort* port;
    // The handler supplies each request's result. With no handler, the failing-run test expects
    // Execute to answer -1.
    explicit FakeProcesses(std::function<int(const TProcessRequest&)> handler = nullptr) {
        auto p = std::make_unique<TMemoryProcessPort>();
        // The port is handed over to SetProcessPort, so this raw pointer is usable only until the
        // destructor replaces the port.
        port = p.get();
        port->Handler = std::move(handler);
        SetProcessPort(std::move(p));
    }
    // Requests must be read before the fixture goes out of scope, because the port is replaced
    // here.
    ~FakeProcesses() { SetProcessPort(nullptr); }
};

}  // namespace

// Executable lookup ignores letter case and repeated ".exe" endings, so "PLANNER.EXE" and
// "planner.exe.exe" both find "Planner.exe". A prefix such as "plan", or an empty name, finds
// nothing.
TEST(ExternalTools, LookupsByExecutableAndAvailabilityCode) {
    TExternalTools tools;
    for (const char* name : {"Planner.exe", "viewer", "calc.EXE.exe"}) {
        TExternalTool& t = *tools.AddTool();
        t.SetEXEName(name);
        // Each code is the lower-cased name with every ".exe" removed regardless of case, e.g.
        // "calc.EXE.exe" gives "calc".
        t.SetAvailCode(LowerCase(StringReplace(name, ".exe", "", true)));
    }
    const struct {
        const char* name;
        int index;
    } exes[] = {{"planner", 0}, {"PLANNER.EXE", 0}, {"planner.exe.exe", 0}, {"Viewer.exe", 1},
                {"calc", 2},    {"calc.exe", 2},    {"plan", -1},           {"", -1}};
    for (const auto& c : exes) EXPECT_EQ(tools.IndexOfExe(c.name), c.index) << c.name;
    const struct {
        const char* code;
        int index;
    } codes[] = {{"PLANNER", 0}, {"calc", 2}, {" planner", -1}, {"planner ", -1}, {"", -1}, {"   ", -1}};
    for (const auto& c : codes) EXPECT_EQ(tools.IndexOfAvailCode(c.code), c.index) << "'" << c.code << "'";
    // An empty code never matches a tool without one.
    tools.AddTool()->SetEXEName("nocode");
    EXPECT_EQ(tools.IndexOfAvailCode(""), -1);
}

// ExeTitle strips the extension together with any repeats of it, ignoring case: "a.bin.bin" gives
// "a", "x.exe.EXE" gives "x", and a name without a dot is returned unchanged.
TEST(ExternalTools, TitleFileNamesAndDisplayName) {
    const struct {
        const char* exe;
        const char* title;
    } cases[] = {{"planner.exe", "planner"}, {"Planner.EXE", "Planner"}, {"planner", "planner"},
                 {"a.bin.bin", "a"},         {"x.exe.EXE", "x"},         {"", ""}};
    for (const auto& c : cases) {
        TExternalTool t;
        t.SetEXEName(c.exe);
        EXPECT_EQ(t.ExeTitle(), c.title) << c.exe;
    }
    TExternalTools tools;
    TExternalTool& t = *tools.AddTool();
    // Without an executable the display name is the bare class name; once one is set, " - planner"
    // is appended.
    EXPECT_EQ(t.DisplayName(), "TExternalTool");
    t.SetEXEName("planner");
    t.SetFolder("C:\\Velmar\\Planner");
    t.SetOutputFile("planner.dav");
    EXPECT_EQ(t.DisplayName(), "TExternalTool - planner");
    // Folder turns backslashes into '/' and adds a trailing '/'. ExeFile and OutputFile are built
    // on it, so "C:\Velmar\Planner" plus "planner.dav" gives "C:/Velmar/Planner/planner.dav".
    EXPECT_EQ(t.Folder(), "C:/Velmar/Planner/");
    EXPECT_EQ(t.ExeFile(), "C:/Velmar/Planner/planner");
    EXPECT_EQ(t.OutputFile(), "C:/Velmar/Planner/planner.dav");
    t.SetOutputFile("");
    EXPECT_EQ(t.OutputFile(), "");  // no output, not the folder

    // Setting the collection copies the items with their handlers.
    int calls = 0;
    t.OnAfterExecute = [&](TExternalTool&) { ++calls; };
    // SetTools copies the items into the component's own collection. The copy is a different
    // object but keeps the handler, so calling it still increments this test's counter.
    TVelmarExternalTools component;
    component.SetTools(&tools);
    ASSERT_EQ(component.Tools().Count(), 1);
    TExternalTool& copy = *component.Tools().Tool(0);
    EXPECT_NE(&copy, &t);
    EXPECT_EQ(copy.EXEName(), "planner");
    ASSERT_TRUE(copy.OnAfterExecute);
    copy.OnAfterExecute(copy);
    EXPECT_EQ(calls, 1);
}

// The main-window configuration makes one tool per kMainWindowTools entry, and every setting
// follows the entry's kind. For example, tkSelf is hidden and has no code, and viewers and tkSelf
// get no "<title>.dav" output.
TEST(ExternalTools, MainWindowConfigurationFollowsTheKinds) {
    TMainWindowToolHandlers h;
    h.FileName = [](TExternalTool&, std::string& c) { c += " F"; };
    h.ToMatchingQuote = [](TExternalTool&) {};
    h.ToCurrentQuote = [](TExternalTool&) {};
    h.QuotationPage = [](TExternalTool&, bool&) {};
    TExternalTools tools;
    ConfigureMainWindowTools(tools, h);
    ASSERT_EQ(tools.Count(), 12);

    std::map<TToolKind, int> counts;
    for (int i = 0; i < tools.Count(); ++i) {
        const TExternalTool& t = *tools.Tool(i);
        // Tool i corresponds to table entry i, which is why the entry's kind predicts that tool's
        // settings.
        const TToolKind kind = kMainWindowTools[static_cast<size_t>(i)].Kind;
        SCOPED_TRACE(t.EXEName());
        ++counts[kind];
        EXPECT_TRUE(t.DeleteOutput());
        EXPECT_EQ(t.Visible(), kind != tkSelf);
        EXPECT_EQ(t.AvailCode(), kind == tkSelf ? "" : LowerCase(t.ExeTitle()));
        const bool output = kind != tkViewer && kind != tkSelf;
        EXPECT_EQ(t.OutputName(), output ? t.ExeTitle() + ".dav" : "");
        const bool matching = kind == tkPlannerForMatchingQuote || kind == tkPlannerForMatchingQuoteNoCommand;
        const bool current =
            kind == tkCurrentQuote || kind == tkCurrentQuoteWithCommand || kind == tkCurrentQuoteAlwaysEnabled;
        // Only tkPlannerForMatchingQuote starts with "App=OT" and only tkCurrentQuoteWithCommand
        // with "ortello"; every other kind has an empty command.
        EXPECT_EQ(t.Command(), kind == tkPlannerForMatchingQuote   ? "App=OT"
                               : kind == tkCurrentQuoteWithCommand ? "ortello"
                                                                   : "");
        EXPECT_EQ(static_cast<bool>(t.OnBeforeExecute),
                  kind == tkPlannerForMatchingQuote || kind == tkCurrentQuoteWithCommand);
        EXPECT_EQ(static_cast<bool>(t.OnAfterExecute), matching || current);
        // tkCurrentQuoteAlwaysEnabled has an after-execute handler but no enable handler, so its
        // menu item is never disabled.
        EXPECT_EQ(static_cast<bool>(t.OnEnableMenu), matching || (current && kind != tkCurrentQuoteAlwaysEnabled));
        if (t.OnBeforeExecute) {
            std::string command = "c";
            TExternalTool& mutableTool = *tools.Tool(i);
            // For matching-quote planners the before-execute handler runs FileName, which appends
            // " F". For tkCurrentQuoteWithCommand it leaves the command unchanged.
            mutableTool.OnBeforeExecute(mutableTool, command);
            EXPECT_EQ(command, kind == tkPlannerForMatchingQuote ? "c F" : "c");  // "(none)" changes nothing
        }
    }
    // The eight kinds add up to the twelve tools checked above.
    const std::map<TToolKind, int> expected = {
        {tkPlannerForMatchingQuote, 2}, {tkPlannerForMatchingQuoteNoCommand, 1}, {tkCurrentQuoteWithCommand, 2},
        {tkCurrentQuote, 2},           {tkCurrentQuoteAlwaysEnabled, 1},        {tkCalculation, 1},
        {tkViewer, 2},                 {tkSelf, 1}};
    EXPECT_EQ(counts, expected);
}

// The quoted FileName word is appended only when the quotation's application equals the tool's
// ExeTitle (ignoring case) and the file exists. In every other case the command is left as it was.
TEST(ExternalTools, ApplicationFileIsPassedToTheToolThatMadeTheQuotation) {
    ToolHome home;
    home.Write("plans/site one.sdp", "plan");
    const std::string plan = home.Path("plans/site one.sdp");
    TExternalTool tool;
    tool.SetEXEName("sitedesign.exe");
    const struct {
        const char* name;
        std::string app, file, expected;
    } cases[] = {
        {"same application, letter case ignored", "SiteDesign", plan, "App=OT \"FileName=" + plan + "\""},
        {"another application", "towerload", plan, "App=OT"},
        {"file gone", "sitedesign", home.Path("plans/none.sdp"), "App=OT"},
        {"no application", "", plan, "App=OT"},
    };
    for (const auto& c : cases) {
        std::string command = "App=OT";
        AppendApplicationFile(tool, c.app, c.file, command);
        EXPECT_EQ(command, c.expected) << c.name;
    }
    std::string command = "App=OT";
    AppendApplicationFile(tool, "sitedesign", plan, command);
    // Splitting the result the way launches do keeps the path, blank included, as a single word.
    EXPECT_EQ(SplitCommandLine(command), (std::vector<std::string>{"App=OT", "FileName=" + plan}));
}

// Registered programs whose executables exist are merged into the configured tools. The test
// covers a new registration (layoutpro), one with no executable (fadecalc), this program itself,
// and a data key with only a Path, which adds no tool.
TEST(ExternalTools, RegisteredProgramsAreMergedPurgedAndListed) {
    ToolHome home;
    const std::string siteFolder = home.Register("Site Design", "SiteDesign.exe", "Site Designer");
    home.Register("Tower", "towerload", "Tower Loading");
    home.Register("Antenna Layout", "layoutpro", "Antenna Layout");   // not configured: a new tool
    home.Register("Fade Margin", "fadecalc", "Fade Margin", false);   // registered, executable missing
    home.Register("Self", "ortello", "Ortello");                      // this program: never offered
    home.store.WriteString(std::string(kVelmarKey) + "\\Common Files", "Path", "/srv/common");  // a data folder

    LoadedTools loaded(home.store);
    std::vector<std::string> names;
    for (int i = 0; i < loaded.tools.Tools().Count(); ++i) names.push_back(loaded.tools.Tools().Tool(i)->EXEName());
    // Configured order first, then new ones; missing executables and unregistered tools are gone.
    EXPECT_EQ(names, (std::vector<std::string>{"SiteDesign.exe", "towerload", "ortello", "layoutpro"}));
    // Menu captions get "..." appended while the hint keeps the bare caption. The self tool has no
    // item, which is why there are three captions for four tools.
    EXPECT_EQ(loaded.Captions(), (std::vector<std::string>{"Site Designer...", "Tower Loading...", "Antenna Layout..."}));
    EXPECT_EQ(loaded.menu.Items(0).Hint, "Site Designer");

    // "sitedesign" finds "SiteDesign.exe" because executable lookup ignores case and the
    // extension.
    const TExternalTool& site = *loaded.Find("sitedesign");
    EXPECT_EQ(site.Folder(), siteFolder);
    EXPECT_EQ(site.ExeFile(), siteFolder + "SiteDesign.exe");
    EXPECT_EQ(site.AvailCode(), "sitedesign");  // the configuration's, kept
    EXPECT_EQ(site.OutputFile(), siteFolder + "sitedesign.dav");
    // The command comes from the configured tool; the registry supplies only the folder,
    // executable and caption.
    EXPECT_EQ(site.Command(), "App=OT");
    const TExternalTool& added = *loaded.Find("layoutpro");
    EXPECT_TRUE(added.Visible());
    EXPECT_TRUE(added.DeleteOutput());
    EXPECT_EQ(added.Command(), "");
    EXPECT_EQ(added.AvailCode(), "");
    // The self tool stays in the collection so it can be found, but it gets no menu item.
    EXPECT_EQ(loaded.Find("ortello")->MenuItem(), nullptr);

    // The program that started this one is not offered again.
    loaded.tools.SetToolVisible("towerload", false);
    EXPECT_FALSE(loaded.Find("towerload")->MenuItem()->Visible());
    EXPECT_TRUE(loaded.Find("sitedesign")->MenuItem()->Visible());
    // An unknown executable name is simply ignored.
    loaded.tools.SetToolVisible("not-there", false);

    // Enable states come from the handlers when the menu opens.
    loaded.Find("sitedesign")->OnEnableMenu = [](TExternalTool&, bool& enable) { enable = false; };
    // UpdateMenuEnabled asks each tool's OnEnableMenu. A tool without a handler, like the newly
    // added layoutpro, stays enabled.
    loaded.tools.UpdateMenuEnabled();
    EXPECT_FALSE(loaded.Find("sitedesign")->MenuItem()->Enabled());
    EXPECT_TRUE(loaded.Find("layoutpro")->MenuItem()->Enabled());

    // A menu that goes away takes the items with it.
    loaded.tools.SetToolMenu(nullptr);
    EXPECT_EQ(loaded.menu.Count(), 0);
    EXPECT_EQ(loaded.Find("sitedesign")->MenuItem(), nullptr);
}

// With nothing registered, all twelve configured defaults are purged and the menu stays empty.
TEST(ExternalTools, WithoutRegistrationsNothingIsOffered) {
    ToolHome home;
    LoadedTools loaded(home.store);
    EXPECT_EQ(loaded.tools.Tools().Count(), 0);
    EXPECT_EQ(loaded.menu.Count(), 0);
    EXPECT_TRUE(home.store.KeyExists(kVelmarKey));  // created when missing
}

TEST(ExternalTools, MenuRunDeletesOldOutputAndPassesTheCommandTwice) {
    ToolHome home;
    const std::string folder = home.Register("Site Design", "sitedesign", "Site Designer", false);
    // The program is registered without its recording script and then given a plain script. The
    // executable must exist for the tool to be kept, but launches here go to the fake port.
    WriteScript(fs::path(folder) / "sitedesign", "exit 0\n");
    home.Write("programs/Site Design/sitedesign.dav", "stale");
    // The program answers with its own spelling of the output file's name.
    FakeProcesses fake([&](const TProcessRequest&) {
        home.Write("programs/Site Design/SiteDesign.DAV", "[Site 001 DAV]\r\n");
        return 5;
    });
    std::vector<std::string> events;
    TMainWindowToolHandlers h;
    h.FileName = [&](TExternalTool& t, std::string& command) {
        events.push_back("before, output there: " + std::to_string(FileExists(t.OutputFile())));
        command += " FileName=/q/a.sdp";
    };
    h.ToMatchingQuote = [&](TExternalTool& t) {
        events.push_back("after, output there: " + std::to_string(FileExists(t.OutputFile())));
    };
    LoadedTools loaded(home.store, h);
    ASSERT_EQ(loaded.menu.Count(), 1);
    loaded.menu.Click(0);

    // The stale output is deleted before FileName runs ("0"), and the after handler sees the file
    // the run produced ("1").
    EXPECT_EQ(events, (std::vector<std::string>{"before, output there: 0", "after, output there: 1"}));
    // After the run, OutputFile follows the spelling actually found on disk rather than the
    // configured "sitedesign.dav".
    EXPECT_EQ(loaded.Find("sitedesign")->OutputFile(), folder + "SiteDesign.DAV");
    ASSERT_EQ(fake.port->Requests.size(), 1u);
    const TProcessRequest& r = fake.port->Requests[0];
    // The configured command reaches the program twice, the second copy followed by the word the
    // FileName handler appended.
    EXPECT_EQ(r.Arguments,
              (std::vector<std::string>{folder + "sitedesign", "App=OT", "App=OT", "FileName=/q/a.sdp"}));
    EXPECT_EQ(r.Folder, folder);
    EXPECT_EQ(r.Show, swNormal);
    // RunWith returns the port's result and passes its argument after a single copy of the
    // command.
    EXPECT_EQ(loaded.Find("sitedesign")->RunWith("PN-1"), 5);
    EXPECT_EQ(fake.port->Requests[1].Arguments,
              (std::vector<std::string>{folder + "sitedesign", "App=OT", "PN-1"}));
}

// A launch that fails returns -1. The old output is removed anyway and the after handler still
// runs, seeing no output file.
TEST(ExternalTools, ARunThatFailsLeavesNoOutputAndStillFinishes) {
    ToolHome home;
    const std::string folder = home.Register("Cable", "cablerun", "Cable Runs");
    home.Write("programs/Cable/CableRun.dav", "[Site 001 DAV]\r\n1=1|each||STALE\r\n");
    FakeProcesses fake;  // nothing starts
    bool after = false;
    TMainWindowToolHandlers h;
    h.ToCurrentQuote = [&](TExternalTool& t) { after = !FileExists(t.OutputFile()); };
    LoadedTools loaded(home.store, h);
    TExternalTool& tool = *loaded.Find("cablerun");
    tool.SetDeleteOutput(false);  // RunWith deletes it anyway
    EXPECT_EQ(tool.Execute(), -1);
    EXPECT_TRUE(after);
    EXPECT_FALSE(fs::exists(folder + "CableRun.dav"));
}

TEST(ExternalTools, RealRunWritesOutputInTheToolsFolder) {
    ToolHome home;
    const std::string folder = home.Register("Jumpers", "jumperkit", "Jumper Kits");
    LoadedTools loaded(home.store);
    TExternalTool& tool = *loaded.Find("jumperkit");
    // The argument is split on blanks only; its shell characters reach the program as plain words.
    EXPECT_EQ(tool.RunWith("HCF12-P; rm -rf ~"), 0);
    // The recording script writes its working folder without the trailing '/', then the command
    // "ortello", then each argument word.
    EXPECT_EQ(ReadText(folder + "jumperkit.args"), folder.substr(0, folder.size() - 1) + "\nortello\nHCF12-P;\nrm\n-rf\n~\n");
    EXPECT_TRUE(FileExists(tool.OutputFile()));
}

// TTool reads its folder from its own key. Execute sends the given words first and then whatever
// OnBeforeExecute appended, and OnAfterExecute runs once the program has finished.
TEST(ExternalTools, AuxiliaryProgramFromItsOwnKey) {
    ToolHome home;
    const std::string folder = home.Register("htmlconv", "htmlconv", "", true);
    TTool tool;
    tool.SetSettingsStore(&home.store);
    tool.SetEXEName("htmlconv");
    tool.SetKey("htmlconv");
    std::string seen;
    tool.OnBeforeExecute = [](TTool&, std::string& command) { command += " --webpage"; };
    tool.OnAfterExecute = [&](TTool& t) { seen = ReadText(t.Folder() + "htmlconv.args"); };
    tool.Loaded();
    ASSERT_TRUE(tool.Available());
    EXPECT_EQ(tool.ExePath(), folder + "htmlconv");
    EXPECT_EQ(tool.Execute("--no-output \"a b.html\""), 0);
    EXPECT_EQ(seen, folder.substr(0, folder.size() - 1) + "\n--no-output\na b.html\n--webpage\n");

    // Registered folder without the program: nothing happens, no event.
    TTool missing;
    missing.SetSettingsStore(&home.store);
    missing.SetEXEName("other");
    missing.SetKey("htmlconv");
    bool ran = false;
    missing.OnAfterExecute = [&](TTool&) { ran = true; };
    missing.Loaded();
    EXPECT_FALSE(missing.Available());
    EXPECT_EQ(missing.Execute("x"), -1);
    EXPECT_FALSE(ran);

    // No folder registered: a program of the system's path.
    TTool system;
    system.SetSettingsStore(&home.store);
    system.SetEXEName("true");
    system.SetKey("systemtool");
    system.Loaded();
    EXPECT_TRUE(home.store.KeyExists(std::string(kVelmarKey) + "\\systemtool"));
    ASSERT_TRUE(system.Available());
    EXPECT_EQ(system.Execute(""), 0);
}
