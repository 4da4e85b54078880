/*
 * Implements the Tools-menu programs: published type descriptions for the tool classes, running
 * one program and waiting for it, and the component that merges registered sibling programs into
 * its configured tools. TVelmarExternalTools::Loaded drives the sequence DiscoverRegistered,
 * Purge, BuildMenu over the TExternalTools collection it owns. Each TExternalTool owns its menu
 * item, while the menu itself belongs to the component's caller, so items are dropped whenever the
 * menu changes or the component is destroyed. TTool is a separate single-program component that
 * resolves its executable once in Loaded and runs it later.
 */
#include "online/ExternalTools.h"

#include <cstdio>

#include "library/DataLocations.h"
#include "library/SysUtils.h"
#include "online/Launch.h"
#include "platform/MenuPort.h"
#include "platform/SettingsStore.h"

namespace ortello {

namespace {

// The function-local static makes each event type one object for the process, since editors tell
// types apart by address.
const TTypeInfo* TypeTToolCommandEvent() {
    static const TTypeInfo* t = MakeMethodType("TToolCommandEvent", "Tool: TObject; var Command: string");
    return t;
}
const TTypeInfo* TypeTToolEvent() {
    static const TTypeInfo* t = MakeMethodType("TToolEvent", "Tool: TObject");
    return t;
}
const TTypeInfo* TypeTToolEnableEvent() {
    static const TTypeInfo* t = MakeMethodType("TToolEnableEvent", "Tool: TObject; var Enable: Boolean");
    return t;
}

// Folder values of the settings store: '/' inside the program, a trailing '/' unless empty.
std::string RegisteredFolder(std::string_view value) {
    // Trims, converts to the native form and appends '/', so "/opt/pricer" becomes "/opt/pricer/";
    // an empty value stays empty so ExeFile never turns into "/name".
    std::string folder = ToNativePath(Trim(value));
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Case is ignored and every occurrence goes, so "Pricer.EXE" and "pricer" compare equal in
// IndexOfExe.
std::string WithoutExe(std::string_view name) { return StringReplace(name, ".exe", "", true); }

}  // namespace

// ---------------------------------------------------------------- TExternalTool

const TClassInfo& TExternalTool::StaticClass() {
    using C = TExternalTool;
    // Build allocates the TClassInfo and the static reference keeps it for the process; the
    // defaults of 1 match the true initial values of visible_ and deleteOutput_, and the three
    // events are never stored.
    static const TClassInfo& info =
        *ClassBuilder<C>("TExternalTool", &TCollectionItem::StaticClass())
             .Prop("Visible", TypeBoolean(), &C::Visible, &C::SetVisible)
             .Default(1)
             .Prop("EXEName", TypeString(), &C::EXEName, &C::SetEXEName)
             .Prop("OutputFile", TypeString(), &C::OutputFile, &C::SetOutputFile)
             .Prop("DeleteOutput", TypeBoolean(), &C::DeleteOutput, &C::SetDeleteOutput)
             .Default(1)
             .Prop("Command", TypeString(), &C::Command, &C::SetCommand)
             .Prop("AvailCode", TypeString(), &C::AvailCode, &C::SetAvailCode)
             .Event("OnBeforeExecute", TypeTToolCommandEvent(), &C::OnBeforeExecute)
             .Event("OnAfterExecute", TypeTToolEvent(), &C::OnAfterExecute)
             .Event("OnEnableMenu", TypeTToolEnableEvent(), &C::OnEnableMenu)
             .Build();
    return info;
}

TExternalTool::TExternalTool() = default;
TExternalTool::~TExternalTool() = default;

// With no registered folder the bare configured name is returned unchanged.
std::string TExternalTool::OutputFile() const {
    if (outputName_.empty()) return {};
    return folder_.empty() ? outputName_ : FindPathIgnoringCase(folder_, outputName_);
}

void TExternalTool::SetFolder(std::string_view folder) { folder_ = RegisteredFolder(folder); }

void TExternalTool::SetMenuItem(std::unique_ptr<TMenuItemPort> item) { menuItem_ = std::move(item); }

// For "Tool.exe" the extension ".exe" is removed, giving "Tool".
std::string TExternalTool::ExeTitle() const { return StringReplace(exeName_, ExtractFileExt(exeName_), "", true); }

// The folder test comes first, so a tool that was never registered is not looked for at all.
bool TExternalTool::ExeExists() const { return !folder_.empty() && !exeName_.empty() && FileExists(ExeFile()); }

// The result of std::remove is ignored; a file that cannot be deleted is left in place silently.
void TExternalTool::DeleteOutputFile() const {
    const std::string out = OutputFile();
    if (FileExists(out)) std::remove(out.c_str());
}

int TExternalTool::Execute() {
    if (deleteOutput_) DeleteOutputFile();
    // A copy, so OnBeforeExecute's edits apply to this run only and command_ keeps its configured
    // text.
    std::string command = command_;
    if (OnBeforeExecute) OnBeforeExecute(*this, command);
    const int code = RunWith(command);
    // Runs whatever the exit code, including -1 when the program did not start.
    if (OnAfterExecute) OnAfterExecute(*this);
    return code;
}

int TExternalTool::RunWith(const std::string& parameter) {
    // A stale file must never be read as this run's answer.
    DeleteOutputFile();
    // For command_ "-u" and parameter "list.txt" the arguments are "-u list.txt"; an empty
    // parameter leaves "-u" alone.
    std::string arguments = command_;
    if (!parameter.empty()) arguments += " " + parameter;
    return RunProgramWhilePainting(ExeFile(), arguments, folder_, swNormal);
}

std::string TExternalTool::DisplayName() const {
    const std::string base = TCollectionItem::DisplayName();
    return exeName_.empty() ? base : base + " - " + exeName_;
}

// Folder, menu caption and menu item are not copied: they come from the settings store and
// BuildMenu, not from configuration.
void TExternalTool::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TExternalTool*>(source);
    if (!s) {
        TCollectionItem::Assign(source);
        return;
    }
    // Self-assignment returns before any member is overwritten.
    if (s == this) return;
    visible_ = s->visible_;
    exeName_ = s->exeName_;
    outputName_ = s->outputName_;
    deleteOutput_ = s->deleteOutput_;
    command_ = s->command_;
    availCode_ = s->availCode_;
    OnBeforeExecute = s->OnBeforeExecute;
    OnAfterExecute = s->OnAfterExecute;
    OnEnableMenu = s->OnEnableMenu;
}

// ---------------------------------------------------------------- TExternalTools

const TClassInfo& TExternalTools::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TExternalTools>("TExternalTools", &TOwnedCollection::StaticClass()).Build();
    return info;
}

// Items the collection creates are of class TExternalTool, which the static_casts in Tool and
// AddTool rely on.
TExternalTools::TExternalTools(TPersistent* owner) : TOwnedCollection(owner, TExternalTool::StaticClass()) {}

int TExternalTools::IndexOfAvailCode(std::string_view code) const {
    // Only the blank test trims; the comparison below uses the code exactly as passed.
    if (TrimView(code).empty()) return -1;
    for (int i = 0; i < Count(); ++i)
        if (SameText(Tool(i)->AvailCode(), code)) return i;
    return -1;
}

int TExternalTools::IndexOfExe(std::string_view name) const {
    const std::string wanted = WithoutExe(name);
    for (int i = 0; i < Count(); ++i)
        if (SameText(WithoutExe(Tool(i)->EXEName()), wanted)) return i;
    return -1;
}

// ---------------------------------------------------------------- TVelmarExternalTools

const TClassInfo& TVelmarExternalTools::StaticClass() {
    using C = TVelmarExternalTools;
    static const TClassInfo& info = *ClassBuilder<C>("TVelmarExternalTools", &TComponent::StaticClass())
                                         .Prop("Tools", TExternalTools::StaticClass().TypeInfo(), &C::ToolsPtr,
                                               &C::SetTools)
                                         .Build();
    return info;
}

// The collection is owned here and has this component as its owner.
TVelmarExternalTools::TVelmarExternalTools(TComponent* owner)
    : TComponent(owner), tools_(std::make_unique<TExternalTools>(this)) {}

// Menu items are released before the collection and its tools go away.
TVelmarExternalTools::~TVelmarExternalTools() {
    // Items go before the menu they live in could.
    for (int i = 0; i < tools_->Count(); ++i) tools_->Tool(i)->SetMenuItem(nullptr);
}

void TVelmarExternalTools::SetTools(TExternalTools* tools) {
    // Null is ignored; otherwise the items are copied into the owned collection, which stays the
    // same object.
    if (tools) tools_->Assign(tools);
}

// Setting the same menu keeps the items; any other value drops them, and BuildMenu must run again
// to fill the new menu.
void TVelmarExternalTools::SetToolMenu(TMenuPort* menu) {
    if (menu == toolMenu_) return;
    for (int i = 0; i < tools_->Count(); ++i) tools_->Tool(i)->SetMenuItem(nullptr);
    toolMenu_ = menu;
}

// Discovery has to come before Purge so registered folders are known, and Purge before BuildMenu
// so only existing programs get items.
void TVelmarExternalTools::Loaded() {
    TComponent::Loaded();
    if (IsDesigning()) return;
    DiscoverRegistered(store_ ? *store_ : TSettingsStore::Default());
    Purge();
    BuildMenu();
}

void TVelmarExternalTools::DiscoverRegistered(TSettingsStore& store) {
    // When the key cannot be created the exception is swallowed and the enumeration below proceeds
    // over whatever the store has.
    if (!store.KeyExists(kVelmarKey)) {
        try {
            store.CreateKey(kVelmarKey);
        } catch (const std::exception&) {
            // A store that cannot be written still has nothing registered.
        }
    }
    const std::string base = std::string(kVelmarKey) + "\\";
    for (const std::string& sub : store.SubKeyNames(kVelmarKey)) {
        const std::string key = base + sub;
        std::string exe;
        // Subkeys without an "EXEName" value are skipped entirely.
        if (!store.ReadString(key, "EXEName", exe)) continue;
        int i = tools_->IndexOfExe(exe);
        // A configured tool of the same name keeps its command, output and events and only gains
        // folder and caption; a configured tool that no subkey names keeps an empty folder, and
        // Purge then removes it.
        TExternalTool* tool = i >= 0 ? tools_->Tool(i) : tools_->AddTool();
        tool->SetEXEName(exe);
        tool->SetFolder(store.ReadString(key, "Path"));
        tool->SetMenuCaption(store.ReadString(key, "MenuCaption"));
    }
}

void TVelmarExternalTools::Purge() {
    // The index advances only when the tool is kept, because Delete shifts the later tools down
    // one place.
    for (int i = 0; i < tools_->Count();)
        if (tools_->Tool(i)->ExeExists())
            ++i;
        else
            tools_->Delete(i);
}

// Each item's action captures the raw tool pointer; this stays valid because the tool owns the
// item and drops it before it is destroyed.
void TVelmarExternalTools::BuildMenu() {
    if (!toolMenu_) return;
    for (int i = 0; i < tools_->Count(); ++i) {
        TExternalTool* tool = tools_->Tool(i);
        if (!tool->Visible() || !tool->ExeExists()) continue;
        tool->SetMenuItem(
            toolMenu_->AddItem(tool->MenuCaption() + "...", tool->MenuCaption(), [tool] { tool->Execute(); }));
    }
}

// Tools without the handler are left untouched; the handler starts from true and may clear it, and
// a tool without a menu item is still asked.
void TVelmarExternalTools::UpdateMenuEnabled() {
    for (int i = 0; i < tools_->Count(); ++i) {
        TExternalTool* tool = tools_->Tool(i);
        if (!tool->OnEnableMenu) continue;
        bool enable = true;
        tool->OnEnableMenu(*tool, enable);
        if (tool->MenuItem()) tool->MenuItem()->SetEnabled(enable);
    }
}

// Does nothing when no tool matches or the matched tool has no item.
void TVelmarExternalTools::SetToolVisible(std::string_view name, bool visible) {
    const int i = tools_->IndexOfExe(name);
    if (i >= 0 && tools_->Tool(i)->MenuItem()) tools_->Tool(i)->MenuItem()->SetVisible(visible);
}

// ---------------------------------------------------------------- TTool

const TClassInfo& TTool::StaticClass() {
    using C = TTool;
    static const TClassInfo& info =
        *ClassBuilder<C>("TTool", &TComponent::StaticClass())
             .Prop("EXEName", TypeString(), &C::EXEName, &C::SetEXEName)
             .Prop("Key", TypeString(), &C::Key, &C::SetKey)
             .Event("OnBeforeExecute", TypeTToolCommandEvent(), &C::OnBeforeExecute)
             .Event("OnAfterExecute", TypeTToolEvent(), &C::OnAfterExecute)
             .Build();
    return info;
}

TTool::TTool(TComponent* owner) : TComponent(owner) {}

// The key is the sibling key plus "\\" plus key_, and it is read even when creating it failed.
void TTool::Loaded() {
    TComponent::Loaded();
    TSettingsStore& store = store_ ? *store_ : TSettingsStore::Default();
    const std::string key = std::string(kVelmarKey) + "\\" + key_;
    if (!store.KeyExists(key)) {
        try {
            store.CreateKey(key);
        } catch (const std::exception&) {
            // Unwritable settings: the tool is simply looked for without a folder.
        }
    }
    folder_ = RegisteredFolder(store.ReadString(key, "Path"));
    if (!folder_.empty()) {
        // A registered folder is used as is; the executable must exist there.
        exePath_ = folder_ + exeName_;
        available_ = !exeName_.empty() && FileExists(exePath_);
    } else {
        // Without a folder the name is resolved through the program lookup, and a name containing
        // '/' is never counted as available there.
        exePath_ = TPosixProcessPort::ResolveProgram(exeName_);
        available_ = !exePath_.empty() && exeName_.find('/') == std::string::npos;
    }
}

int TTool::Execute(const std::string& parameters) {
    // Neither event handler runs when the program is not available.
    if (!available_) return -1;
    std::string command = parameters;
    if (OnBeforeExecute) OnBeforeExecute(*this, command);
    const int code = RunProgramWhilePainting(exePath_, command, folder_, swHide);
    if (OnAfterExecute) OnAfterExecute(*this);
    return code;
}

// Registers all four classes so each can be found by name through FindClass.
void RegisterExternalToolClasses() {
    RegisterClass(TExternalTool::StaticClass());
    RegisterClass(TExternalTools::StaticClass());
    RegisterClass(TVelmarExternalTools::StaticClass());
    RegisterClass(TTool::StaticClass());
}

}  // namespace ortello
