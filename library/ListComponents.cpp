/*
 * Ties text data files to components. A list component finds its data file from FileName and a
 * path setting, has its list object load it, and reports failures through OnLoadError.
 * TQORListController loads, in the owner's order, each sibling list component that does not load
 * itself, and routes their errors, progress and start events to its own handlers. The part-record
 * lists parse the files: a line describing the fields, a caption line, then one item of the list's
 * item class per data line.
 */
#include "library/ListComponents.h"

#include <algorithm>

#include "library/PartRecords.h"

namespace ortello {

// Each CR LF, LF or CR alone counts as one break. Example: "a\r\n\nb\n" gives "a", "" and "b",
// with no empty line after the trailing break.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        lines.push_back(text.substr(i, j - i));
        if (j < text.size() && text[j] == '\r') ++j;
        if (j < text.size() && text[j] == '\n') ++j;
        i = j;
    }
    return lines;
}

// ---------------------------------------------------------------- TQORBaseListComponent

const TTypeInfo* TypeTLoadError() {
    static const TTypeInfo* t = MakeMethodType("TLoadError", "Sender: TObject; const Msg: string");
    return t;
}

const TTypeInfo* TypeTListStatus() {
    static const TTypeInfo* t = MakeMethodType("TListStatus", "const Number, Count: Integer");
    return t;
}

const TTypeInfo* TypeTListStartLoad() {
    static const TTypeInfo* t = MakeMethodType("TListStartLoad", "const FileName: string; const FileNo, Files: Integer");
    return t;
}

const TClassInfo& TQORBaseListComponent::StaticClass() {
    using C = TQORBaseListComponent;
    static const TClassInfo& info =
        *ClassBuilder<C>("TQORBaseListComponent", &TComponent::StaticClass())
             .Prop("FileName", TypeTFileName(), &C::FileName, &C::SetFileName)
             .Prop("Path", TypeString(), &C::Path, &C::SetPath)
             .Prop("AutoLoad", TypeBoolean(), &C::AutoLoad, &C::SetAutoLoad)
             .Default(1)
             .Event("OnLoadError", TypeTLoadError(), &C::OnLoadError)
             .Prop("Required", TypeBoolean(), &C::Required, &C::SetRequired)
             .Default(0)
             .Build();
    return info;
}

TQORBaseListComponent::TQORBaseListComponent(TComponent* owner) : TComponent(owner) {}
TQORBaseListComponent::~TQORBaseListComponent() = default;

// The base makes no list, so list_ may be null. Each forwarder below then does nothing, and the
// getters return empty handlers.
std::unique_ptr<TQORObjectList> TQORBaseListComponent::CreateList() { return nullptr; }

std::function<void(const std::string&)> TQORBaseListComponent::GetOnLoadStart() const {
    return list_ ? list_->OnLoadStart : nullptr;
}
TListStatus TQORBaseListComponent::GetOnProgress() const { return list_ ? list_->OnProgress : nullptr; }
void TQORBaseListComponent::SetOnLoadStart(std::function<void(const std::string&)> handler) {
    if (list_) list_->OnLoadStart = std::move(handler);
}
void TQORBaseListComponent::SetOnProgress(TListStatus handler) {
    if (list_) list_->OnProgress = std::move(handler);
}
void TQORBaseListComponent::DoProgress(int number, int count) {
    if (list_) list_->DoProgress(number, count);
}
void TQORBaseListComponent::DoLoadStart(const std::string& fileName) {
    if (list_) list_->DoLoadStart(fileName);
}

std::string TQORBaseListComponent::GetPath() const { return path_; }

void TQORBaseListComponent::LoadFile(const std::string& path) {
    if (list_) list_->LoadRecords(path);
}

// Looks first where DataFilePath places the file. Only when the file is not there and the
// component allows it is the working folder searched, matching folder and name regardless of case.
// An empty result means the file was not found.
std::string TQORBaseListComponent::DataFile() const {
    if (fileName_.empty()) return {};
    const std::string folder = FileFolder();
    std::string path = DataFilePath(FileLocation(), folder, fileName_);
    if (FileExists(path)) return path;
    if (!SearchesWorkingFolder()) return {};
    path = FindPathIgnoringCase("", (folder.empty() ? "" : IncludeTrailingPathDelimiter(folder)) + fileName_);
    return FileExists(path) ? path : std::string();
}

// A missing file is thrown inside the try, so it goes through the same handlers as other load
// failures.
void TQORBaseListComponent::LoadData() {
    try {
        const std::string path = DataFile();
        if (path.empty()) throw EListFileOpenError(Fmt("Cannot Find File \"%0s\"", fileName_));
        LoadFile(path);
    } catch (const EFOpenError& e) {
        if (required_) DoLoadError(e.Message());
    } catch (const std::exception& e) {
        DoLoadError(e.what());
    }
}

void TQORBaseListComponent::DoLoadError(const std::string& msg) {
    if (OnLoadError) OnLoadError(this, msg);
}

// Loads once the component's properties have been read, but never at design time.
void TQORBaseListComponent::Loaded() {
    TComponent::Loaded();
    if (autoLoad_ && !IsDesigning()) LoadData();
}

// Copies the file settings and, when both sides have a list, the list's contents. Any other source
// goes to TComponent::Assign.
void TQORBaseListComponent::Assign(const TPersistent* source) {
    if (auto* other = dynamic_cast<const TQORBaseListComponent*>(source)) {
        fileName_ = other->fileName_;
        path_ = other->path_;
        if (list_ && other->list_) list_->Assign(other->list_.get());
        return;
    }
    TComponent::Assign(source);
}

// ---------------------------------------------------------------- TVelmarDataListComponent

const TClassInfo& TVelmarDataListComponent::StaticClass() {
    using C = TVelmarDataListComponent;
    static const TClassInfo& info =
        *ClassBuilder<C>("TVelmarDataListComponent", &TQORBaseListComponent::StaticClass())
             .Prop("DataPath", TypeTRegistryPaths(), &C::DataPath, &C::SetDataPath)
             .Default(rpDefaultPath)
             .Build();
    return info;
}

// At design time the configured path is shown; at run time the path is resolved from DataPath.
std::string TVelmarDataListComponent::GetPath() const {
    if (IsDesigning()) return ConfiguredPath();
    return DataFilePath(dataPath_, FileFolder(), "");
}

// The configured folder applies only with the default data path.
std::string TVelmarDataListComponent::FileFolder() const {
    return dataPath_ == rpDefaultPath ? ConfiguredPath() : std::string();
}

// Only a non-default DataPath with no location falls back to the working folder.
bool TVelmarDataListComponent::SearchesWorkingFolder() const {
    return dataPath_ != rpDefaultPath && DataLocation(dataPath_).empty();
}

void TVelmarDataListComponent::Assign(const TPersistent* source) {
    TQORBaseListComponent::Assign(source);
    if (auto* other = dynamic_cast<const TVelmarDataListComponent*>(source)) dataPath_ = other->dataPath_;
}

// ---------------------------------------------------------------- TQORListController

const TClassInfo& TQORListController::StaticClass() {
    using C = TQORListController;
    static const TClassInfo& info =
        *ClassBuilder<C>("TQORListController", &TComponent::StaticClass())
             .Event("OnStatus", TypeTListStatus(), &C::OnStatus)
             .Event("OnListStart", TypeTListStartLoad(), &C::OnListStart)
             .Prop("MultiThreaded", TypeBoolean(), &C::MultiThreaded, &C::SetMultiThreaded)
             .Default(0)
             .Build();
    return info;
}

// Takes the list components its owner already holds. Later ones arrive through Notification, and
// LoadLists collects them again in any case.
TQORListController::TQORListController(TComponent* owner) : TComponent(owner) {
    if (owner)
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TQORBaseListComponent*>(owner->Components(i))) components_.push_back(c);
}

TQORListController::~TQORListController() = default;

// On removal the component is dropped and current_ is cleared if it pointed there, so later
// callbacks never reach a destroyed component. On insertion, only list components with the same
// owner are added, and each one only once.
void TQORListController::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove) {
        // Compared by address: a component being destroyed no longer has its own type.
        auto it = std::find_if(components_.begin(), components_.end(),
                               [&](TQORBaseListComponent* c) { return static_cast<TComponent*>(c) == component; });
        if (it == components_.end()) return;
        if (current_ == *it) current_ = nullptr;
        components_.erase(it);
        return;
    }
    auto* c = dynamic_cast<TQORBaseListComponent*>(component);
    if (c && c->Owner() == Owner() && std::find(components_.begin(), components_.end(), c) == components_.end())
        components_.push_back(c);
}

void TQORListController::LoadLists() {
    // Components created after the controller were announced before their own
    // constructors ran, when their type could not yet be told: take them in now,
    // in the owner's order.
    if (Owner()) {
        std::vector<TQORBaseListComponent*> ordered;
        for (int i = 0; i < Owner()->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TQORBaseListComponent*>(Owner()->Components(i))) ordered.push_back(c);
        components_ = std::move(ordered);
    }
    // files_ counts only components without AutoLoad, because those with it load themselves in
    // Loaded and are skipped below. The count is the total passed to OnListStart.
    files_ = static_cast<int>(std::count_if(components_.begin(), components_.end(),
                                             [](TQORBaseListComponent* c) { return !c->AutoLoad(); }));
    fileNo_ = 0;
    // A copy: loading may add or remove components.
    const std::vector<TQORBaseListComponent*> list = components_;
    for (TQORBaseListComponent* c : list) {
        // Skips components that an earlier load removed.
        if (std::find(components_.begin(), components_.end(), c) == components_.end() || c->AutoLoad()) continue;
        ++fileNo_;
        current_ = c;
        // These handlers replace any the component had. Each error is stored with its component as
        // the object, progress goes to OnStatus, and the start event goes to OnListStart with this
        // file's number.
        c->OnLoadError = [this](TObject* sender, const std::string& msg) {
            loadErrors_.AddObject(msg, sender);
        };
        c->SetOnProgress([this](int number, int count) {
            if (OnStatus) OnStatus(number, count);
        });
        c->SetOnLoadStart([this](const std::string&) {
            if (OnListStart && current_) OnListStart(current_->FileName(), fileNo_, files_);
        });
        c->LoadData();
    }
    current_ = nullptr;
}

// ---------------------------------------------------------------- part-record lists

const TClassInfo& TQORFileDataList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQORFileDataList>("TQORFileDataList", &TQORObjectList::StaticClass()).Build();
    return info;
}

const TClassInfo& TOSKDataList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TOSKDataList>("TOSKDataList", &TQORFileDataList::StaticClass()).Build();
    return info;
}

// Empty lines and lines starting with ';' are not records.
bool TQORFileDataList::IsDataLine(std::string_view line) const { return !line.empty() && line[0] != ';'; }

// OSK files also treat a line that starts with a space or with any of these marks as a non-record.
bool TOSKDataList::IsDataLine(std::string_view line) const {
    if (line.empty()) return false;
    switch (line[0]) {
        case ' ': case '#': case ';': case '[': case '^': case '`': case '{': case '~': return false;
        default: return true;
    }
}

// An open failure becomes an EListFileOpenError with the same message. The whole file is read and
// converted from Windows-1252 to UTF-8 before parsing.
void TQORFileDataList::LoadRecords(const std::string& fileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const EFOpenError& e) {
        throw EListFileOpenError(e.Message());
    }
    LoadRecordsFromText(Cp1252ToUtf8(bytes), fileName);
}

// lines[0] describes the fields and gives the delimiter, and lines[1] holds one caption per field,
// stored as "field=caption". So at least three lines are needed, and every later data line becomes
// a new item of ItemClass.
void TQORFileDataList::LoadRecordsFromText(std::string_view text, const std::string& fileName) {
    fieldCaptions_.Clear();
    DoLoadStart(fileName);
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 3) throw Exception("");
    const TClassInfo* cls = ItemClass();
    if (!cls) throw EQorException(ClassName() + " has no item class");
    TPartProps props(lines[0], true, *cls);
    std::vector<std::string_view> captions;
    SplitPartFields(lines[1], props.Delimiter(), captions);
    for (int i = 0; i < props.Count(); ++i) {
        // If there are fewer captions than fields, the first missing caption raises a list index
        // error.
        if (i >= static_cast<int>(captions.size())) ListIndexError(i);
        fieldCaptions_.Add(props[i] + "=" + std::string(captions[static_cast<size_t>(i)]));
    }
    const int count = static_cast<int>(lines.size());
    DoProgress(0, count);
    for (int i = 2; i < count; ++i) {
        // Progress is reported at indexes 7, 15, 23 and so on, as well as at 0 and at count.
        if (i % 8 == 7) DoProgress(i, count);
        const std::string_view line = lines[static_cast<size_t>(i)];
        if (!IsDataLine(line)) continue;
        std::unique_ptr<TQorPersistent> entry = CreateItem({}, *cls);
        TQorPersistent* e = entry.get();
        // The item joins the list before parsing, so a line for which ParseLine returns false
        // still leaves a new item that was never assigned.
        Add(std::move(entry));
        try {
            if (props.ParseLine(line)) e->Assign(props.Template());
        } catch (const EInvalidFieldValue& err) {
            // The message is rethrown with the line's index into lines, the file name and the
            // item's class name added.
            throw EInvalidFieldValue(Fmt("%0s at line %0d  in file %0s with Object %0s", err.Message(), i, fileName,
                                         e->ClassName()));
        }
    }
    DoProgress(count, count);
}

void RegisterListComponentClasses() {
    RegisterClass(TQORBaseListComponent::StaticClass());
    RegisterClass(TVelmarDataListComponent::StaticClass());
    RegisterClass(TQORListController::StaticClass());
    RegisterClass(TQORFileDataList::StaticClass());
    RegisterClass(TOSKDataList::StaticClass());
}

}  // namespace ortello
