// The sibling programs offered in the Tools menu, and single auxiliary programs.
//
// Installed sibling programs register under HKEY_CURRENT_USER "Software\Velmar\"
// (one subkey each with "EXEName", "Path" and "MenuCaption"). When the tools
// component has been loaded it merges those entries into its configured
// tools, drops every tool whose executable is not there and adds a menu item
// for each visible one. Running a tool blocks until the program has ended;
// the program may leave an output file (a site price update file) in its
// folder for the after-execute handler to read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "library/Classes.h"
#include "library/Collections.h"

namespace ortello {

class TMenuItemPort;
class TMenuPort;
class TSettingsStore;
class TExternalTool;

using TToolCommandEvent = std::function<void(TExternalTool& tool, std::string& command)>;
using TToolEvent = std::function<void(TExternalTool& tool)>;
using TToolEnableEvent = std::function<void(TExternalTool& tool, bool& enable)>;

// The key the sibling programs register under.
inline constexpr const char* kVelmarKey = "HKEY_CURRENT_USER\\Software\\Velmar";

class TExternalTool : public TCollectionItem {
    ORTELLO_CLASS()
public:
    TExternalTool();
    ~TExternalTool() override;

    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    const std::string& EXEName() const { return exeName_; }
    void SetEXEName(std::string_view v) { exeName_.assign(v); }
    // Folder + the configured name, in the letter case of the file when one is
    // there (programs write the name in any case); empty when the tool writes no output.
    std::string OutputFile() const;
    const std::string& OutputName() const { return outputName_; }
    void SetOutputFile(std::string_view v) { outputName_.assign(v); }
    bool DeleteOutput() const { return deleteOutput_; }
    void SetDeleteOutput(bool v) { deleteOutput_ = v; }
    const std::string& Command() const { return command_; }
    void SetCommand(std::string_view v) { command_.assign(v); }
    const std::string& AvailCode() const { return availCode_; }
    void SetAvailCode(std::string_view v) { availCode_.assign(v); }

    // May change the command text of a menu-started run.
    TToolCommandEvent OnBeforeExecute;
    // After the program ended (or failed to start).
    TToolEvent OnAfterExecute;
    // Decides whether the menu item is enabled.
    TToolEnableEvent OnEnableMenu;

    // The registered folder, ending in '/' unless empty.
    const std::string& Folder() const { return folder_; }
    void SetFolder(std::string_view folder);
    const std::string& MenuCaption() const { return menuCaption_; }
    void SetMenuCaption(std::string_view v) { menuCaption_.assign(v); }
    // The tool's item in the Tools menu, or null.
    TMenuItemPort* MenuItem() const { return menuItem_.get(); }
    void SetMenuItem(std::unique_ptr<TMenuItemPort> item);

    std::string ExeFile() const { return folder_ + exeName_; }
    // EXEName with every occurrence of its extension removed (case ignored).
    std::string ExeTitle() const;
    // The executable is there. A tool without a registered folder never is:
    // its bare name would be looked for in whatever the current folder is.
    bool ExeExists() const;

    // The menu item's action: deletes an old output file (DeleteOutput), lets
    // OnBeforeExecute change Command, runs the tool with that text, then
    // OnAfterExecute. Returns the exit code, -1 when the program did not start.
    int Execute();
    // Deletes the output file, then starts ExeFile with Command and, when not
    // empty, the parameter as further words, in the tool's folder, and returns
    // when the program has ended: its exit code, or -1.
    int RunWith(const std::string& parameter);

    // "TExternalTool - EXEName", or the class name alone while EXEName is empty.
    std::string DisplayName() const override;
    // The published values and the three events.
    void Assign(const TPersistent* source) override;

private:
    void DeleteOutputFile() const;

    std::string exeName_, outputName_, command_, availCode_;
    std::string folder_, menuCaption_;
    std::unique_ptr<TMenuItemPort> menuItem_;
    bool visible_ = true;
    bool deleteOutput_ = true;
};

class TExternalTools : public TOwnedCollection {
    ORTELLO_CLASS()
public:
    explicit TExternalTools(TPersistent* owner = nullptr);

    TExternalTool* Tool(int index) const { return static_cast<TExternalTool*>(Items(index)); }
    TExternalTool* AddTool() { return static_cast<TExternalTool*>(Add()); }
    // -1 for a code that is blank; otherwise the first tool whose AvailCode
    // equals the code as given (not trimmed), case ignored.
    int IndexOfAvailCode(std::string_view code) const;
    // The first tool whose EXEName equals name once every ".exe" is removed from
    // both, case ignored; -1 when none.
    int IndexOfExe(std::string_view name) const;
};

class TVelmarExternalTools : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TVelmarExternalTools(TComponent* owner = nullptr);
    ~TVelmarExternalTools() override;

    TExternalTools& Tools() { return *tools_; }
    const TExternalTools& Tools() const { return *tools_; }
    TExternalTools* ToolsPtr() const { return tools_.get(); }
    // Copies the items.
    void SetTools(TExternalTools* tools);
    // The menu the tool items go into; not owned. Setting null (the menu is
    // going away) drops every tool's item.
    TMenuPort* ToolMenu() const { return toolMenu_; }
    void SetToolMenu(TMenuPort* menu);
    // Where the registered programs are read; the process-wide store when unset.
    void SetSettingsStore(TSettingsStore* store) { store_ = store; }

    // Registry discovery, purge and menu building, unless designing.
    void Loaded() override;

    // Every registered program with an "EXEName" updates the configured tool of
    // that name or becomes a new tool: name, folder ("Path") and menu caption.
    void DiscoverRegistered(TSettingsStore& store);
    // Removes, in order, every tool whose executable is not there.
    void Purge();
    // One item "caption..." (hint: the caption) per visible tool whose
    // executable is there, when a menu is set.
    void BuildMenu();
    // Asks each tool with OnEnableMenu whether its item is enabled.
    void UpdateMenuEnabled();
    // Shows or hides the item of the tool IndexOfExe finds.
    void SetToolVisible(std::string_view name, bool visible);

private:
    std::unique_ptr<TExternalTools> tools_;
    TMenuPort* toolMenu_ = nullptr;
    TSettingsStore* store_ = nullptr;
};

// One auxiliary program found through its own registry key.
class TTool : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TTool(TComponent* owner = nullptr);

    const std::string& EXEName() const { return exeName_; }
    void SetEXEName(std::string_view v) { exeName_.assign(v); }
    // The subkey of Software\Velmar\ whose "Path" names the folder.
    const std::string& Key() const { return key_; }
    void SetKey(std::string_view v) { key_.assign(v); }
    std::function<void(TTool& tool, std::string& command)> OnBeforeExecute;
    std::function<void(TTool& tool)> OnAfterExecute;
    void SetSettingsStore(TSettingsStore* store) { store_ = store; }

    const std::string& Folder() const { return folder_; }
    const std::string& ExePath() const { return exePath_; }
    bool Available() const { return available_; }

    // Reads the folder (creating the key when missing) and checks the
    // executable. With no folder registered, the name is looked up in $PATH,
    // which is where system packages put their programs.
    void Loaded() override;
    // Nothing when not available; otherwise OnBeforeExecute may change the
    // parameters, the program runs hidden in its folder until it ends, and
    // OnAfterExecute follows. Returns the exit code, -1 when nothing ran.
    int Execute(const std::string& parameters);

private:
    std::string exeName_, key_, folder_, exePath_;
    TSettingsStore* store_ = nullptr;
    bool available_ = false;
};

void RegisterExternalToolClasses();

}  // namespace ortello
