/*
 * Builds dotted lists of an object's readable and writable properties and uses them to resolve a
 * path such as "Font.Size" to the object that holds it, or to an editor for it. Also finds
 * components on the open forms and data modules. TQORComponentPropertyNotification keeps a list of
 * subscriber components and, on Change, dispatches a property-change message to each one. The
 * attachment classes link an owning component to another component plus a property path. Setting
 * the component subscribes the owner when that component is a notifier, Load builds an editor for
 * the path through CreateEditorForPath, and removal of the linked component drops both the editor
 * and the link.
 */
#include "library/PropertyAttach.h"

#include <algorithm>

#include "library/Controls.h"
#include "library/MessagePort.h"

namespace ortello {

// ---------------------------------------------------------------- property path lists

int TBasePropInfoList::IndexOf(std::string_view name) const {
    // The search is linear and ignores case; the first matching record wins, so a name listed
    // twice always resolves to its first occurrence.
    for (size_t i = 0; i < recs_.size(); ++i)
        if (SameText(recs_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

void TQORPropertiesList::Build(TObject* root, std::string_view rootPrefix) {
    // Each build starts over, and a null root leaves the list empty.
    recs_.clear();
    if (!root) return;
    std::vector<const TObject*> path;
    Add(root, std::string(rootPrefix), path);
}

// Walks obj's properties in name order and appends one record per readable and writable non-event
// property, its name prefixed by the dotted path so far. An object-valued property gets a record
// whose Object is the value itself, and that value is then walked with "Name." as prefix; for any
// other property Object is the holder. Example: root prefix "" and a Font whose value has Size
// gives "Font", then "Font.Size".
void TQORPropertiesList::Add(TObject* obj, const std::string& prefix, std::vector<const TObject*>& path) {
    // An object graph that leads back to an object on the current path is not entered again.
    if (std::find(path.begin(), path.end(), obj) != path.end()) return;
    // path holds only the current chain, so an object reached again through a different branch is
    // listed again under that branch's prefix.
    path.push_back(obj);
    for (const TPropInfo* p : SortedPropList(obj->ClassInfo())) {
        if (p->Kind() == TTypeKind::tkMethod || !p->IsReadable() || !p->IsWritable()) continue;
        const std::string name = prefix + p->Name;
        if (p->Kind() == TTypeKind::tkClass) {
            TObject* value = p->GetObj ? p->GetObj(*obj) : nullptr;
            // Null values and values that are components get neither a record nor a walk.
            if (!value || dynamic_cast<TComponent*>(value)) continue;
            TPropPathRec rec{name, value, p};
            // A rejected object property also hides every property beneath it.
            if (!AcceptObjectProp(rec)) continue;
            recs_.push_back(rec);
            Add(value, name + ".", path);
        } else {
            TPropPathRec rec{name, obj, p};
            if (AcceptProp(rec)) recs_.push_back(rec);
        }
    }
    // Popping lets sibling branches reach the same object again.
    path.pop_back();
}

void TPropertyList::Build(TObject* root) {
    items_.clear();
    if (!root) return;
    std::vector<const TObject*> path;
    Add(root, {}, path);
}

// Unlike TQORPropertiesList, every property kind is kept, including read-only ones and events. An
// object-valued property gets no item of its own; instead its value's properties are added flat,
// with Prefix holding the dotted path, e.g. Name "Size" with Prefix "Font", or Prefix "A.B" one
// level deeper.
void TPropertyList::Add(TObject* obj, const std::string& prefix, std::vector<const TObject*>& path) {
    if (std::find(path.begin(), path.end(), obj) != path.end()) return;
    path.push_back(obj);
    for (const TPropInfo* p : SortedPropList(obj->ClassInfo())) {
        if (p->Kind() == TTypeKind::tkClass) {
            TObject* value = p->GetObj ? p->GetObj(*obj) : nullptr;
            if (value && !dynamic_cast<TComponent*>(value))
                Add(value, prefix.empty() ? p->Name : prefix + "." + p->Name, path);
            continue;
        }
        auto item = std::make_unique<TProperty>();
        item->Kind = p->Kind();
        item->Name = p->Name;
        item->Prefix = prefix;
        item->Object = obj;
        item->Prop = p;
        items_.push_back(std::move(item));
    }
    path.pop_back();
}

// For an object path the record's Object is that sub-object itself; for any other path it is the
// object holding the property. obj is left untouched when the path is unknown.
bool ResolveObject(TObject* component, std::string_view path, TObject*& obj) {
    TQORPropertiesList list(component);
    const int i = list.IndexOf(path);
    if (i < 0) return false;
    obj = list.Items(i).Object;
    return true;
}

bool CreateEditorForPath(TObject* component, std::string_view path, std::unique_ptr<TRTTIPropertyEditor>& editor) {
    // The editor is cleared first, so every false return leaves it empty.
    editor.reset();
    TQORPropertiesList list(component);
    const int i = list.IndexOf(path);
    if (i < 0) return false;
    const TPropPathRec& rec = list.Items(i);
    // Only persistent holders can be given an editor.
    auto* object = dynamic_cast<TPersistent*>(rec.Object);
    if (!object) return false;
    // True here means an editor was created; exceptions from CreateEditor propagate to the caller.
    editor = CreateEditor(object, rec.Prop);
    return true;
}

// Puts a space before each capital letter except the first character and one that follows a digit:
// "FontSize" gives "Font Size", "Area2D" stays as it is, and "HTTPPort" gives "H T T P Port".
std::string SpacedName(std::string_view name) {
    std::string r;
    r.reserve(name.size() + 8);
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0 && c >= 'A' && c <= 'Z' && !(name[i - 1] >= '0' && name[i - 1] <= '9')) r += ' ';
        r += c;
    }
    return r;
}

// ---------------------------------------------------------------- component look-ups

namespace {
// Matches the exact class, not descendants, and any name when name is empty. found is written only
// on a match, and the first owned component in order wins.
bool SearchOwned(const TComponent* owner, const TClassInfo& cls, std::string_view name, TComponent*& found) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (&c->ClassInfo() == &cls && (name.empty() || SameText(c->Name(), name))) {
            found = c;
            return true;
        }
    }
    return false;
}
}  // namespace

// Every form is searched before any data module, so a form's component wins over a data module's
// of the same class and name; on failure component is left as it was.
bool FindComponentOfClass(const TClassInfo& cls, TComponent*& component, std::string_view name) {
    for (const TCustomForm* f : ScreenForms())
        if (SearchOwned(f, cls, name, component)) return true;
    for (const TDataModule* d : ScreenDataModules())
        if (SearchOwned(d, cls, name, component)) return true;
    return false;
}

// Starts at the component's owner, not at the component itself, and climbs to the first owner that
// inherits from a form or data module. A null component, or a chain with neither, gives null.
TComponent* OwnerFormOf(const TComponent* component) {
    for (TComponent* c = component ? component->Owner() : nullptr; c; c = c->Owner())
        if (c->InheritsFrom(TCustomForm::StaticClass()) || c->InheritsFrom(TDataModule::StaticClass())) return c;
    return nullptr;
}

// The first listed class the object inherits from wins, so specific classes must come before their
// ancestors; null entries are skipped.
int IndexOfInstanceOf(const TObject* object, const std::vector<const TClassInfo*>& classes) {
    if (!object) return -1;
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i] && object->InheritsFrom(*classes[i])) return static_cast<int>(i);
    return -1;
}

// Exact class only: a descendant of a listed class gives -1.
int IndexOfClass(const TObject* object, const std::vector<const TClassInfo*>& classes) {
    if (!object) return -1;
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i] == &object->ClassInfo()) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- change notifier

const TClassInfo& TQORComponentPropertyNotification::StaticClass() {
    // Registered once, with TComponent as parent; the factory makes an unowned instance.
    static const TClassInfo& info =
        *ClassBuilder<TQORComponentPropertyNotification>("TQORComponentPropertyNotification",
                                                         &TComponent::StaticClass())
             .Factory([] { return std::unique_ptr<TObject>(new TQORComponentPropertyNotification(nullptr)); })
             .Build();
    return info;
}

TQORComponentPropertyNotification::~TQORComponentPropertyNotification() {
    // The free-notification links stay: a subscriber that also holds this
    // component (an attachment does) must hear that it goes away.
    subscribers_.clear();
}

void TQORComponentPropertyNotification::Subscribe(TComponent* c) {
    // Null and already-present components are ignored, so each subscriber gets one message per
    // Change.
    if (!c || std::find(subscribers_.begin(), subscribers_.end(), c) != subscribers_.end()) return;
    subscribers_.push_back(c);
    // A subscriber that goes away leaves the list by itself.
    FreeNotification(c);
}

void TQORComponentPropertyNotification::Unsubscribe(TComponent* c) {
    // Removes the component wherever it appears; an absent one is a no-op.
    subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), c), subscribers_.end());
}

void TQORComponentPropertyNotification::Notification(TComponent* component, TOperation operation) {
    // The base handling runs first, then on removal the departing component leaves the subscriber
    // list.
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove) Unsubscribe(component);
}

// Sends each subscriber a property-change message carrying this notifier in WParam and a in
// LParam, while b goes only to OnStartChange. Nothing happens while designing or loading. A
// subscriber may call Change again: only the outermost call fires OnStartChange and OnEndChange,
// but OnChange fires on every call. An exception from a subscriber restores the counter but skips
// both end events.
void TQORComponentPropertyNotification::Change(intptr_t a, intptr_t b) {
    if (IsDesigning() || IsLoading()) return;
    if (nesting_ == 0 && OnStartChange) OnStartChange(this, b);
    ++nesting_;
    {
        // The counter comes back down even when a subscriber raises.
        struct Guard {
            int& n;
            ~Guard() { --n; }
        } guard{nesting_};
        // A copy is walked so a subscriber may join or leave during dispatch; the check below
        // skips one that left meanwhile.
        const std::vector<TComponent*> list = subscribers_;
        for (TComponent* c : list) {
            if (std::find(subscribers_.begin(), subscribers_.end(), c) == subscribers_.end()) continue;
            TMessage m;
            m.Msg = kPropertyChangeMessage;
            m.WParam = reinterpret_cast<intptr_t>(this);
            m.LParam = a;
            c->Dispatch(m);
        }
    }
    if (nesting_ == 0 && OnEndChange) OnEndChange(this);
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- attachments

namespace {
// Registers an attachment class with Component and Prop bound to its accessors, so both appear in
// that class's property list.
template <class C>
const TClassInfo& AttachClass(const char* name, const TClassInfo* parent) {
    return *ClassBuilder<C>(name, parent)
                .Factory([] { return std::unique_ptr<TObject>(new C(nullptr)); })
                .Prop("Component", TComponent::StaticClass().TypeInfo(), &C::Component, &C::SetComponent)
                .Prop("Prop", TypeString(), &C::Prop, &C::SetProp)
                .Build();
}
}  // namespace

const TClassInfo& TBASEQORAttachComponent::StaticClass() {
    // The base class has no properties of its own; the two derived classes add them through
    // AttachClass.
    static const TClassInfo& info = *ClassBuilder<TBASEQORAttachComponent>("TBASEQORAttachComponent",
                                                                           &TPersistent::StaticClass())
                                         .Factory([] { return std::unique_ptr<TObject>(new TBASEQORAttachComponent(nullptr)); })
                                         .Build();
    return info;
}

const TClassInfo& TQORAttachComponent::StaticClass() {
    static const TClassInfo& info =
        AttachClass<TQORAttachComponent>("TQORAttachComponent", &TBASEQORAttachComponent::StaticClass());
    return info;
}

const TClassInfo& TQORAttachClassProp::StaticClass() {
    static const TClassInfo& info =
        AttachClass<TQORAttachClassProp>("TQORAttachClassProp", &TBASEQORAttachComponent::StaticClass());
    return info;
}

TBASEQORAttachComponent::~TBASEQORAttachComponent() {
    // Exceptions are shown rather than thrown, since they would escape a destructor.
    // componentName_ holds the name seen when the component was linked.
    try {
        DetachPropNotifier();
    } catch (const std::exception&) {
        ShowMessage("TBASEQORAttachComponent.DetachPropNotifier - " + componentName_);
    }
}

void TBASEQORAttachComponent::DetachPropNotifier() {
    // Unsubscribes the owner, not this object. This happens only when the component is a notifier
    // that is not being destroyed and an owner exists; a notifier being destroyed clears its own
    // list.
    if (auto* n = dynamic_cast<TQORComponentPropertyNotification*>(component_))
        if (!n->IsDestroying() && owner_) n->Unsubscribe(owner_);
}

void TBASEQORAttachComponent::SetComponent(TComponent* value) {
    // Setting the same component does nothing, not even the change event.
    if (value == component_) return;
    try {
        // The old notifier is left before the field changes, so the owner never stays subscribed
        // to a component that is no longer linked.
        DetachPropNotifier();
        component_ = value;
        if (value) {
            // The owner is told when the new component goes away, which lets Notification drop the
            // link.
            if (owner_) value->FreeNotification(owner_);
            auto* n = dynamic_cast<TQORComponentPropertyNotification*>(value);
            // Only at run time does the owner receive the notifier's change messages.
            if (n && owner_ && !value->IsDesigning()) n->Subscribe(owner_);
            componentName_ = value->Name();
        }
        // Also fires when the link is cleared with null. On an exception the message is shown, and
        // component_ may already hold the new value.
        DoPropertyChange();
    } catch (const std::exception&) {
        ShowMessage("TBASEQORAttachComponent.SetComponent");
    }
}

void TBASEQORAttachComponent::SetProp(std::string_view value) {
    if (value == prop_) return;
    try {
        prop_.assign(value);
        DoPropertyChange();
    } catch (const std::exception&) {
        ShowMessage("SetProperty");
    }
}

void TBASEQORAttachComponent::DoPropertyChange() {
    // Nothing fires while the owner is being designed; exceptions from the handler are shown and
    // swallowed.
    if (owner_ && owner_->IsDesigning()) return;
    try {
        if (OnPropertyChange) OnPropertyChange(this);
    } catch (const std::exception&) {
        ShowMessage(component_ ? "DoPropertyChange 1" + component_->Name() : std::string("DoPropertyChange 1"));
    }
}

void TBASEQORAttachComponent::Notification(TComponent* component, TOperation operation) {
    // Only the removal of the linked component counts; the owner's own removal is ignored.
    if (operation != TOperation::opRemove || !component || component != component_ || component == owner_) return;
    try {
        // The editor may point into the component that is going away.
        editor_.reset();
        component_ = nullptr;
        DoPropertyChange();
    } catch (const std::exception&) {
        ShowMessage("TBASEQORAttachComponent.Notification");
    }
}

// Returns true when a component and a path are set, even if no editor exists for that path.
// Initialize runs only on an editor that was actually made.
bool TBASEQORAttachComponent::Load() {
    try {
        bool result = false;
        editor_.reset();
        if (component_ && !prop_.empty()) {
            CreateEditorForPath(component_, prop_, editor_);
            result = true;
        }
        if (editor_) editor_->Initialize();
        return result;
    } catch (const std::exception&) {
        // On any exception the editor is dropped and false is returned, so a failed Initialize
        // leaves no editor behind.
        editor_.reset();
        ShowMessage("TBASEQORAttachComponent.Load");
        return false;
    }
}

void TBASEQORAttachComponent::Assign(const TPersistent* source) {
    // Only Prop is copied from another attachment; the component link stays as it is.
    if (const auto* other = dynamic_cast<const TBASEQORAttachComponent*>(source)) {
        SetProp(other->prop_);
        return;
    }
    TPersistent::Assign(source);
}

void TQORAttachClassProp::MarkFormModified() {
    // Only design-time changes mark the form. OwnerFormOf may return a data module, which the cast
    // below skips.
    if (!owner_ || !owner_->IsDesigning()) return;
    if (auto* form = dynamic_cast<TCustomForm*>(OwnerFormOf(owner_))) form->SetModified(true);
}

void TQORAttachClassProp::SetComponent(TComponent* value) {
    // Unlike the base class, it neither leaves nor joins a notifier's subscriber list; it only
    // tracks the component and marks the form modified.
    if (value == component_) return;
    try {
        component_ = value;
        componentName_ = value ? value->Name() : std::string();
        // No subscription, but the link must not outlive the component.
        if (value && owner_) value->FreeNotification(owner_);
        DoPropertyChange();
        MarkFormModified();
    } catch (const std::exception&) {
        ShowMessage("TBASEQORAttachComponent.SetComponent");
    }
}

void TQORAttachClassProp::SetProp(std::string_view value) {
    if (value == prop_) return;
    try {
        prop_.assign(value);
        DoPropertyChange();
        MarkFormModified();
    } catch (const std::exception&) {
        ShowMessage("SetProperty");
    }
}

}  // namespace ortello
