/*
 * Maps property types to editor classes and implements editors that show a property as text and
 * write text back through the property's accessors. Registrations are searched newest first:
 * FindEditorClass picks one by object class, property name and type, falling back on the type
 * kind, and CreateEditor builds that editor for one object's property. A TComponentPropertyEditor
 * holds a selection. The first object gets one child editor per readable and writable property,
 * each later object is merged into every child, and a child that cannot cover all objects turns
 * invalid and is hidden. Class and set editors own children of their own, either the value
 * object's properties or one row per set element, which Rebuild lists only when expanded.
 */
#include "library/PropertyEditors.h"

#include <algorithm>
#include <cstdio>

#include "library/Controls.h"

namespace ortello {

// ---------------------------------------------------------------- class descriptions

#define ORTELLO_EDITOR_CLASS(C, Parent)                                                             \
    const TClassInfo& C::StaticClass() {                                                            \
        static const TClassInfo& info = *ClassBuilder<C>(#C, &Parent::StaticClass()).Build();       \
        return info;                                                                                \
    }

// Each line gives an editor class its StaticClass, registered once under its own name with the
// given parent, so ClassName and InheritsFrom work for it.
ORTELLO_EDITOR_CLASS(TRTTIPropertyEditor, TObject)
ORTELLO_EDITOR_CLASS(TPropertyEditor, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TIntegerProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TCharProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TEnumProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TBoolProperty, TEnumProperty)
ORTELLO_EDITOR_CLASS(TFloatProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TStringProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TSetProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TSetElementProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TClassProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TMethodProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TComponentProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TComponentNameProperty, TStringProperty)
ORTELLO_EDITOR_CLASS(TCaptionProperty, TStringProperty)
ORTELLO_EDITOR_CLASS(TFontNameProperty, TStringProperty)
ORTELLO_EDITOR_CLASS(TFontCharsetProperty, TIntegerProperty)
ORTELLO_EDITOR_CLASS(TImeNameProperty, TStringProperty)
ORTELLO_EDITOR_CLASS(TColorProperty, TIntegerProperty)
ORTELLO_EDITOR_CLASS(TCursorProperty, TIntegerProperty)
ORTELLO_EDITOR_CLASS(TFontProperty, TClassProperty)
ORTELLO_EDITOR_CLASS(TShortCutProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TDateTimeProperty, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TExpandedEnumPropertyEditor, TRTTIPropertyEditor)
ORTELLO_EDITOR_CLASS(TComponentPropertyEditor, TRTTIPropertyEditor)

#undef ORTELLO_EDITOR_CLASS

namespace {
// The created object is released from its unique_ptr only after the cast succeeds, so a non-editor
// is freed as the exception leaves.
std::unique_ptr<TRTTIPropertyEditor> NewEditor(const TClassInfo& cls) {
    std::unique_ptr<TObject> obj = cls.Create();
    auto* editor = dynamic_cast<TRTTIPropertyEditor*>(obj.get());
    if (!editor) throw Exception(cls.Name() + " is not a property editor");
    obj.release();
    return std::unique_ptr<TRTTIPropertyEditor>(editor);
}

// Set members live in a 32-bit mask.
constexpr int64_t kMaxSetBit = 31;
// Sets hold at most 256 elements.
constexpr int64_t kMaxSetElement = 255;

// Enumeration element types come from BaseType; a set without one is treated as a set of bytes.
const TTypeInfo* SetElementType(const TPropInfo* prop) {
    const TTypeInfo* t = prop->PropType->BaseType;
    return t ? t : TypeByte();
}

// Enumeration elements show by name; any other element shows by its decimal ordinal.
std::string ElementName(const TTypeInfo* elem, int64_t ord) {
    if (elem->Kind == TTypeKind::tkEnumeration) return elem->EnumName(ord);
    return IntToStr(ord);
}
}  // namespace

// Returns a sorted copy, compared by name while ignoring case. The sort is stable, so names that
// differ only in case keep declaration order. Child editors and path lists index into this order.
std::vector<const TPropInfo*> SortedPropList(const TClassInfo& cls) {
    std::vector<const TPropInfo*> list = cls.Properties();
    std::stable_sort(list.begin(), list.end(),
                     [](const TPropInfo* a, const TPropInfo* b) { return CompareText(a->Name, b->Name) < 0; });
    return list;
}

// ---------------------------------------------------------------- TRTTIPropertyEditor

TRTTIPropertyEditor::TRTTIPropertyEditor() = default;
TRTTIPropertyEditor::~TRTTIPropertyEditor() = default;

// Every Create* starts here, so an editor reused for another object keeps no pairs, children or
// instances from before and becomes valid again.
void TRTTIPropertyEditor::Init(TRTTIPropertyEditor* owner) {
    owner_ = owner;
    valid_ = true;
    pairs_.clear();
    children_.clear();
    instances_.clear();
    CreateLists();
}

// A standalone editor: no owner and exactly one instance, index 0.
void TRTTIPropertyEditor::CreateForObject(TPersistent* object, const TPropInfo* prop) {
    Init(nullptr);
    object_ = object;
    prop_ = prop;
    // The accessors cast to the property's class: never hand them another object.
    foreignObject_ = object && prop && prop->Owner && !object->InheritsFrom(*prop->Owner);
}

// A child editor reads the property at propIndex of the owner's first instance, in SortedPropList
// order. The pair {0, propIndex} stands for instance 0, and MergeInstance adds one pair per
// further object.
void TRTTIPropertyEditor::CreateForProperty(TRTTIPropertyEditor* owner, int propIndex) {
    Init(owner);
    if (!owner || owner->instances_.empty()) throw EPropertyError("Property editor owner has no objects");
    const TInstance& inst = owner->instances_.front();
    if (propIndex < 0 || propIndex >= static_cast<int>(inst.Props.size())) ListIndexError(propIndex);
    pairs_.push_back({0, propIndex});
}

// Maps instance i to an object and its property. Owned editors go through pairs_ because the same
// named property can sit at a different sorted index in each object: Color at index 3 in the first
// and 5 in the second gives pairs {0,3} and {1,5}.
void TRTTIPropertyEditor::GetInstance(int i, TPersistent*& object, const TPropInfo*& prop) const {
    if (!owner_) {
        if (i != 0 || !object_ || !prop_) ListIndexError(i);
        // A foreign pairing is refused on every read or write, not at creation.
        if (foreignObject_)
            throw EPropertyError(Fmt("%0s has no property %0s", object_->ClassName(), prop_->Name));
        object = object_;
        prop = prop_;
        return;
    }
    if (i < 0 || i >= static_cast<int>(pairs_.size())) ListIndexError(i);
    const TInstPropIndex& pair = pairs_[static_cast<size_t>(i)];
    const TInstance& inst = owner_->instances_[static_cast<size_t>(pair.Instance)];
    object = inst.Object;
    prop = inst.Props[static_cast<size_t>(pair.Prop)];
}

const TPropInfo* TRTTIPropertyEditor::GetPropInfoAt(int i) const {
    // The standalone path skips the foreign check, so GetName still works for an editor that
    // cannot read or write.
    if (!owner_) {
        if (i != 0 || !prop_) ListIndexError(i);
        return prop_;
    }
    TPersistent* obj;
    const TPropInfo* prop;
    GetInstance(i, obj, prop);
    return prop;
}

TPersistent* TRTTIPropertyEditor::GetComponent(int i) const {
    if (!owner_) {
        if (i != 0) ListIndexError(i);
        return object_;
    }
    TPersistent* obj;
    const TPropInfo* prop;
    GetInstance(i, obj, prop);
    return obj;
}

// These are the defaults for editors that do not know the type: the text "srUnknown", writes
// ignored, a 255-character limit and multi-select allowed.
std::string TRTTIPropertyEditor::GetValue() { return "srUnknown"; }
void TRTTIPropertyEditor::SetValue(std::string_view) {}
std::string TRTTIPropertyEditor::GetName() const { return GetPropInfo()->Name; }
unsigned TRTTIPropertyEditor::GetAttributes() { return eaMultiSelect; }
void TRTTIPropertyEditor::GetValues(const std::function<void(const std::string&)>&) {}
int TRTTIPropertyEditor::GetEditLimit() { return 255; }
void TRTTIPropertyEditor::Edit() {}
void TRTTIPropertyEditor::Initialize() {}
// The base accepts no objects; TComponentPropertyEditor overrides this.
int TRTTIPropertyEditor::AddInstance(TPersistent*) { return 0; }

// Adds object i of the owner to this editor, and once invalid, an editor stays invalid. Standalone
// editors and editors without eaMultiSelect turn invalid on any merge. Otherwise the first
// property of the same name, ignoring case, must also have the very same type object, or the
// editor turns invalid; a missing property has the same effect.
void TRTTIPropertyEditor::MergeInstance(int i) {
    if (!valid_) return;
    if (!(GetAttributes() & eaMultiSelect) || !owner_) {
        valid_ = false;
        return;
    }
    const TPropInfo* mine = GetPropInfo();
    const TInstance& inst = owner_->instances_.at(static_cast<size_t>(i));
    for (size_t j = 0; j < inst.Props.size(); ++j) {
        if (SameText(inst.Props[j]->Name, mine->Name)) {
            if (inst.Props[j]->PropType == mine->PropType)
                pairs_.push_back({i, static_cast<int>(j)});
            else
                valid_ = false;
            return;
        }
    }
    valid_ = false;
}

bool TRTTIPropertyEditor::IsMethodEditor() const { return GetPropInfo()->Kind() == TTypeKind::tkMethod; }

// Invalid editors are hidden. pfAll admits everything, pfEvents admits only event editors, and any
// other filter value admits only non-event editors.
void TRTTIPropertyEditor::CollectVisible(TPropertyEditorList& visible, int filter) {
    if (!valid_) return;
    const bool method = IsMethodEditor();
    const bool admit = filter == pfAll || (filter == pfEvents ? method : !method);
    if (admit) visible.push_back(this);
}

int TRTTIPropertyEditor::IndexOfInstance(const TPersistent* object) const {
    for (size_t i = 0; i < instances_.size(); ++i)
        if (instances_[i].Object == object) return static_cast<int>(i);
    return -1;
}

// No duplicate check is done here; callers use IndexOfInstance first. The property list is a
// snapshot taken at add time.
int TRTTIPropertyEditor::AddToInstances(TPersistent* object) {
    instances_.push_back({object, SortedPropList(object->ClassInfo())});
    return static_cast<int>(instances_.size()) - 1;
}

// Builds one child per readable and writable property of the first instance, keeping the sorted
// index j. With raiseOnError false, a property whose editor cannot be found or built is simply
// left out. With true, the first failure becomes an exception naming its index and property.
void TRTTIPropertyEditor::CreateChildEditors(bool raiseOnError) {
    const TInstance& inst = instances_.front();
    for (size_t j = 0; j < inst.Props.size(); ++j) {
        const TPropInfo* p = inst.Props[j];
        if (!p->IsReadable() || !p->IsWritable()) continue;
        try {
            std::unique_ptr<TRTTIPropertyEditor> e = NewEditor(FindEditorClass(inst.Object, p));
            e->CreateForProperty(this, static_cast<int>(j));
            children_.push_back(std::move(e));
        } catch (const std::exception&) {
            if (raiseOnError) throw Exception(Fmt("Error at %0d %0s", static_cast<int>(j), p->Name));
        }
    }
}

// Ordinal getters win, and an object property yields its pointer as a number; anything else cannot
// be read this way.
int64_t TRTTIPropertyEditor::GetOrdValueAt(int i) const {
    TPersistent* o;
    const TPropInfo* p;
    GetInstance(i, o, p);
    if (p->GetOrd) return p->GetOrd(*o);
    if (p->GetObj) return static_cast<int64_t>(reinterpret_cast<intptr_t>(p->GetObj(*o)));
    throw EPropertyError(Fmt("Property %0s cannot be read", p->Name));
}

// Writes every instance in turn. A read-only one throws mid-loop, and the instances before it keep
// the new value.
void TRTTIPropertyEditor::SetOrdValue(int64_t v) {
    const int n = InstanceCount();
    for (int i = 0; i < n; ++i) {
        TPersistent* o;
        const TPropInfo* p;
        GetInstance(i, o, p);
        if (!p->SetOrd) throw EPropertyError(Fmt("Property %0s is read-only", p->Name));
        p->SetOrd(*o, v);
    }
}

double TRTTIPropertyEditor::GetFloatValueAt(int i) const {
    TPersistent* o;
    const TPropInfo* p;
    GetInstance(i, o, p);
    if (p->GetFloat) return p->GetFloat(*o);
    // Ordinal properties can be read as floats too, but SetFloatValue needs a float setter.
    if (p->GetOrd) return static_cast<double>(p->GetOrd(*o));
    throw EPropertyError(Fmt("Property %0s cannot be read", p->Name));
}

void TRTTIPropertyEditor::SetFloatValue(double v) {
    const int n = InstanceCount();
    for (int i = 0; i < n; ++i) {
        TPersistent* o;
        const TPropInfo* p;
        GetInstance(i, o, p);
        if (!p->SetFloat) throw EPropertyError(Fmt("Property %0s is read-only", p->Name));
        p->SetFloat(*o, v);
    }
}

std::string TRTTIPropertyEditor::GetStrValueAt(int i) const {
    TPersistent* o;
    const TPropInfo* p;
    GetInstance(i, o, p);
    if (!p->GetStr) throw EPropertyError(Fmt("Property %0s cannot be read", p->Name));
    return p->GetStr(*o);
}

void TRTTIPropertyEditor::SetStrValue(std::string_view v) {
    const int n = InstanceCount();
    for (int i = 0; i < n; ++i) {
        TPersistent* o;
        const TPropInfo* p;
        GetInstance(i, o, p);
        if (!p->SetStr) throw EPropertyError(Fmt("Property %0s is read-only", p->Name));
        p->SetStr(*o, v);
    }
}

TObject* TRTTIPropertyEditor::GetObjValueAt(int i) const {
    TPersistent* o;
    const TPropInfo* p;
    GetInstance(i, o, p);
    if (!p->GetObj) throw EPropertyError(Fmt("Property %0s cannot be read", p->Name));
    return p->GetObj(*o);
}

void TRTTIPropertyEditor::SetObjValue(TObject* v) {
    const int n = InstanceCount();
    for (int i = 0; i < n; ++i) {
        TPersistent* o;
        const TPropInfo* p;
        GetInstance(i, o, p);
        if (!p->SetObj) throw EPropertyError(Fmt("Property %0s is read-only", p->Name));
        p->SetObj(*o, v);
    }
}

// ---------------------------------------------------------------- ordinal editors

namespace {
// Both ends are inclusive and are taken from the property's type.
void CheckBounds(const TTypeInfo* t, int64_t v) {
    if (v < t->MinValue || v > t->MaxValue) throw EPropertyError(Fmt(kOutOfRange, t->MinValue, t->MaxValue));
}
}  // namespace

std::string TIntegerProperty::GetValue() { return IntToStr(GetOrdValue()); }

// The text is parsed before the bounds check, so nothing is written on bad text or an out-of-range
// number.
void TIntegerProperty::SetValue(std::string_view text) {
    const int64_t v = StrToInt64(text);
    CheckBounds(GetPropInfo()->PropType, v);
    SetOrdValue(v);
}

std::string TCharProperty::GetValue() {
    int64_t v = GetOrdValue();
    // Plain chars come back sign-extended.
    if (v < 0 && GetPropInfo()->PropType->MinValue >= 0) v &= 0xFF;
    // Characters 33 to 127 show as themselves. A space, control or high character shows as "#"
    // plus its code, e.g. "#32", or "#233" for a 0..255 type read back as -23.
    if (v >= 33 && v <= 127) return std::string(1, static_cast<char>(v));
    return "#" + IntToStr(v);
}

// Empty text is code 0, one byte is its own code, and "#n" is the number n. Longer text must be a
// single non-ASCII character: ASCII text of two or more characters is rejected, as is a character
// with no single Windows-1252 byte.
void TCharProperty::SetValue(std::string_view text) {
    int64_t v = 0;
    if (text.size() == 1) {
        v = static_cast<unsigned char>(text[0]);
    } else if (!text.empty()) {
        if (text[0] == '#') {
            v = StrToInt64(text.substr(1));
        } else {
            // One non-ASCII character typed as UTF-8 stands for its Windows-1252 code.
            const std::string cp = IsAscii(text) ? std::string() : Utf8ToCp1252(text);
            // A literal "?" never reaches this branch, since it is one byte, so a "?" result means
            // the conversion failed.
            if (cp.size() != 1 || cp == "?") throw EPropertyError(kInvalidPropertyValue);
            v = static_cast<unsigned char>(cp[0]);
        }
    }
    CheckBounds(GetPropInfo()->PropType, v);
    SetOrdValue(v);
}

std::string TEnumProperty::GetValue() {
    const TTypeInfo* t = GetPropInfo()->PropType;
    int64_t v = GetOrdValue();
    // An out-of-range stored value shows as the last name rather than failing.
    if (v < t->MinValue || v > t->MaxValue) v = t->MaxValue;
    return t->EnumName(v);
}

void TEnumProperty::SetValue(std::string_view text) {
    const TTypeInfo* t = GetPropInfo()->PropType;
    const int64_t v = t->EnumValue(text);
    // Unknown names come back negative and are rejected like out-of-range values.
    if (v < 0 || v < t->MinValue || v > t->MaxValue)
        throw EPropertyError(Fmt("%0s %0s in %0s", kInvalidPropertyValue, text, ClassName()));
    SetOrdValue(v);
}

void TEnumProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    const TTypeInfo* t = GetPropInfo()->PropType;
    for (int64_t v = t->MinValue; v <= t->MaxValue; ++v) proc(t->EnumName(v));
}

void TBoolProperty::GetNames(std::string& falseName, std::string& trueName) const {
    falseName = "False";
    trueName = "True";
}

std::string TBoolProperty::GetValue() {
    std::string f, t;
    GetNames(f, t);
    return GetOrdValue() != 0 ? t : f;
}

void TBoolProperty::SetValue(std::string_view text) {
    std::string f, t;
    GetNames(f, t);
    // Names match ignoring case. Any other text is read as a number and written without a bounds
    // check, so "true" gives 1 and "5" gives 5.
    if (SameText(text, f))
        SetOrdValue(0);
    else if (SameText(text, t))
        SetOrdValue(1);
    else
        SetOrdValue(StrToInt64(text));
}

void TBoolProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    std::string f, t;
    GetNames(f, t);
    proc(f);
    proc(t);
}

// ---------------------------------------------------------------- float, string, date

std::string TFloatProperty::GetValue() {
    // The number of digits follows the float type: 7 for single, 15 for double and 18 for any
    // other kind.
    int precision = 18;
    switch (GetPropInfo()->PropType->FloatType) {
        case TFloatType::ftSingle: precision = 7; break;
        case TFloatType::ftDouble: precision = 15; break;
        default: break;
    }
    return FloatToStrF(GetFloatValue(), TFloatFormat::ffGeneral, precision, 0);
}

void TFloatProperty::SetValue(std::string_view text) {
    // Empty text is zero whatever the decimal separator.
    SetFloatValue(text.empty() ? 0.0 : StrToFloat(text));
}

int TStringProperty::GetEditLimit() {
    const TTypeInfo* t = GetPropInfo()->PropType;
    // Short strings carry their own maximum length; other string kinds get 255.
    return t->Kind == TTypeKind::tkString ? t->MaxLength : 255;
}

std::string TDateTimeProperty::GetValue() {
    const double v = GetFloatValue();
    // Zero means no date: it shows as empty text, and SetValue turns empty text back into zero.
    return v == 0 ? std::string() : DateTimeToStr(v);
}

void TDateTimeProperty::SetValue(std::string_view text) {
    SetFloatValue(text.empty() ? 0.0 : StrToDateTime(text));
}

// ---------------------------------------------------------------- sets

void TSetProperty::CreateForObject(TPersistent* object, const TPropInfo* prop) {
    // Element children are made after the base Create because Init clears children_.
    TRTTIPropertyEditor::CreateForObject(object, prop);
    CreateElements();
}

void TSetProperty::CreateForProperty(TRTTIPropertyEditor* owner, int propIndex) {
    TRTTIPropertyEditor::CreateForProperty(owner, propIndex);
    CreateElements();
}

// Makes one child per element ordinal, clamped to 0..255, even beyond the 32 bits a mask holds.
// For an enumeration of 0..40 there are 41 children, and those for 32 to 40 always read False and
// ignore writes.
void TSetProperty::CreateElements() {
    const TTypeInfo* elem = SetElementType(GetPropInfo());
    const int64_t lo = std::max<int64_t>(elem->MinValue, 0);
    const int64_t hi = std::min<int64_t>(elem->MaxValue, kMaxSetElement);
    for (int64_t v = lo; v <= hi; ++v) {
        auto e = std::make_unique<TSetElementProperty>();
        e->CreateForElement(this, static_cast<int>(v));
        children_.push_back(std::move(e));
    }
}

// Lists members in ordinal order, separated by commas with no spaces: mask 5 over (red, green,
// blue) gives "[red,blue]", and an empty set gives "[]". Only bits 0 to 31 are examined.
std::string TSetProperty::GetValue() {
    const TTypeInfo* elem = SetElementType(GetPropInfo());
    const uint64_t mask = static_cast<uint64_t>(GetOrdValue());
    std::string r = "[";
    bool first = true;
    const int64_t lo = std::max<int64_t>(elem->MinValue, 0);
    const int64_t hi = std::min<int64_t>(elem->MaxValue, kMaxSetBit);
    for (int64_t v = lo; v <= hi; ++v) {
        if (!(mask & (uint64_t{1} << v))) continue;
        if (!first) r += ',';
        r += ElementName(elem, v);
        first = false;
    }
    r += ']';
    return r;
}

// Accepts the GetValue form and looser text. One leading "[" and one trailing "]" are dropped, and
// commas, spaces and control characters all act as separators. " [red, blue] " gives mask 5, and a
// repeated name is harmless.
void TSetProperty::SetValue(std::string_view text) {
    const TTypeInfo* elem = SetElementType(GetPropInfo());
    std::string_view s = TrimView(text);
    if (!s.empty() && s.front() == '[') s.remove_prefix(1);
    if (!s.empty() && s.back() == ']') s.remove_suffix(1);
    uint64_t mask = 0;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ',' || static_cast<unsigned char>(s[i]) <= 32)) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ',' && static_cast<unsigned char>(s[j]) > 32) ++j;
        // Only trailing separators reach this point; otherwise s[i] is an element character.
        if (j == i) break;
        const std::string_view name = s.substr(i, j - i);
        int64_t v = -1;
        if (elem->Kind == TTypeKind::tkEnumeration) {
            v = elem->EnumValue(name);
        } else if (!TryStrToInt64(name, v)) {
            v = -1;
        }
        // An unknown or out-of-range element throws before anything is written, so the set keeps
        // its old value.
        if (v < 0 || v < elem->MinValue || v > elem->MaxValue)
            throw EPropertyError(Fmt(kInvalidPropertyElement, name));
        // Valid elements above bit 31 are accepted but left out of the mask.
        if (v <= kMaxSetBit) mask |= uint64_t{1} << v;
        i = j;
    }
    SetOrdValue(static_cast<int64_t>(mask));
}

// The set's own row comes first, followed by its element rows when expanded.
void TSetProperty::CollectVisible(TPropertyEditorList& visible, int filter) {
    TRTTIPropertyEditor::CollectVisible(visible, filter);
    if (valid_ && expanded_)
        for (auto& c : children_) c->CollectVisible(visible, filter);
}

// Only a set editor can own element editors; element is the ordinal this row toggles.
void TSetElementProperty::CreateForElement(TRTTIPropertyEditor* owner, int element) {
    if (!dynamic_cast<TSetProperty*>(owner))
        throw Exception(Fmt("Parent is not TSetProperty %0s", owner ? owner->ClassName() : std::string("nil")));
    Init(owner);
    element_ = element;
}

// Reads and writes go to the owning set property itself.
void TSetElementProperty::GetInstance(int i, TPersistent*& object, const TPropInfo*& prop) const {
    owner_->GetInstance(i, object, prop);
}

std::string TSetElementProperty::GetName() const {
    return ElementName(SetElementType(owner_->GetPropInfo()), element_);
}

// Element rows read the set's current mask; elements beyond bit 31 always show False.
std::string TSetElementProperty::GetValue() {
    if (element_ > kMaxSetBit) return "False";
    const uint64_t mask = static_cast<uint64_t>(owner_->GetOrdValue());
    return (mask & (uint64_t{1} << element_)) ? "True" : "False";
}

// Reads, modifies and writes back the whole mask through the set editor, which writes it to every
// instance. Any text other than "True", ignoring case, clears the bit.
void TSetElementProperty::SetValue(std::string_view text) {
    if (element_ > kMaxSetBit) return;
    uint64_t mask = static_cast<uint64_t>(owner_->GetOrdValue());
    if (SameText(text, "True"))
        mask |= uint64_t{1} << element_;
    else
        mask &= ~(uint64_t{1} << element_);
    owner_->SetOrdValue(static_cast<int64_t>(mask));
}

void TSetElementProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    proc("False");
    proc("True");
}

// ---------------------------------------------------------------- objects, methods

void TClassProperty::CreateForObject(TPersistent*, const TPropInfo*) {
    // Object editors only live inside an editor set or another object editor.
    throw Exception("");
}

// Only an editor set or another object editor may own this editor. The property's value object
// becomes its single instance, and children are built with errors raised. A null or non-persistent
// value leaves it without instances or children.
void TClassProperty::CreateForProperty(TRTTIPropertyEditor* owner, int propIndex) {
    if (!dynamic_cast<TComponentPropertyEditor*>(owner) && !dynamic_cast<TClassProperty*>(owner))
        throw Exception("");
    TRTTIPropertyEditor::CreateForProperty(owner, propIndex);
    AddValueObject(0);
    if (!instances_.empty()) CreateChildEditors(true);
}

// Reads the value at instance i of this editor; the loop below checks this editor itself as well
// as every owner above it.
void TClassProperty::AddValueObject(int i) {
    auto* value = dynamic_cast<TPersistent*>(GetObjValueAt(i));
    if (!value) return;
    // An object graph that leads back to an object being edited is not expanded again.
    for (const TRTTIPropertyEditor* e = this; e; e = e->Owner())
        if (e->IndexOfInstance(value) >= 0) return;
    AddToInstances(value);
}

// After the base merge adds the new object's pair, that object's value object joins instances_ and
// every child merges it. When no value object was added, because it was null, non-persistent or
// already on the chain, all children turn invalid.
void TClassProperty::MergeInstance(int i) {
    TRTTIPropertyEditor::MergeInstance(i);
    if (!valid_ || instances_.empty()) return;
    const size_t before = instances_.size();
    // The last instance is the one the base merge just added.
    AddValueObject(InstanceCount() - 1);
    if (instances_.size() == before) {
        // The new object has no value object: the children cannot cover it.
        for (auto& c : children_) c->Invalidate();
        return;
    }
    const int idx = static_cast<int>(instances_.size()) - 1;
    for (auto& c : children_) c->MergeInstance(idx);
}

// Object properties show only their type name in parentheses, e.g. "(TFont)".
std::string TClassProperty::GetValue() { return "(" + GetPropInfo()->PropType->Name + ")"; }

void TClassProperty::CollectVisible(TPropertyEditorList& visible, int filter) {
    TRTTIPropertyEditor::CollectVisible(visible, filter);
    if (valid_ && expanded_)
        for (auto& c : children_) c->CollectVisible(visible, filter);
}

std::string TMethodProperty::GetValue() {
    // Events are procedures: method kind 0.
    return Fmt("%0d %0s", 0, GetPropInfo()->PropType->MethodParams);
}

// ---------------------------------------------------------------- platform-list editors

void TFontNameProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    // The choices come from the platform's font name list, in its order.
    for (const std::string& s : EditorPlatform().FontNames()) proc(s);
}

void TImeNameProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    for (const std::string& s : EditorPlatform().ImeNames()) proc(s);
}

namespace {
// Offers every name of the map, in map order.
void IdentValues(const std::vector<TIdentMapEntry>& map, const std::function<void(const std::string&)>& proc) {
    for (const TIdentMapEntry& e : map) proc(e.Name);
}
}  // namespace

// A known charset shows by name, any other by number.
std::string TFontCharsetProperty::GetValue() {
    const int64_t v = GetOrdValue();
    const std::string* name = IntToIdent(EditorPlatform().Charsets(), v);
    return name ? *name : IntToStr(v);
}

void TFontCharsetProperty::SetValue(std::string_view text) {
    int64_t v;
    // A name from the map is taken as it is; other text goes through the integer parse and bounds
    // check.
    if (IdentToInt(EditorPlatform().Charsets(), text, v))
        SetOrdValue(v);
    else
        TIntegerProperty::SetValue(text);
}

void TFontCharsetProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    IdentValues(EditorPlatform().Charsets(), proc);
}

std::string TColorProperty::GetValue() { return ColorToString(GetOrdValue()); }

void TColorProperty::SetValue(std::string_view text) {
    int64_t v;
    if (IdentToInt(EditorPlatform().Colors(), text, v))
        SetOrdValue(v);
    else
        TIntegerProperty::SetValue(text);
}

void TColorProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    IdentValues(EditorPlatform().Colors(), proc);
}

namespace {
// One store serves the process, and it stays empty until SetCustomColorStore fills its Load and
// Save callbacks.
TCustomColorStore& ColorStore() {
    static TCustomColorStore store;
    return store;
}
}  // namespace

void SetCustomColorStore(TCustomColorStore store) { ColorStore() = std::move(store); }

// The custom colours travel as lines between the store and the dialog. They are saved back even
// when the dialog is cancelled, while the property changes only on OK.
void TColorProperty::Edit() {
    TStringList custom;
    if (ColorStore().Load) {
        try {
            ColorStore().Load(custom);
        } catch (const std::exception&) {
            // Custom colours are a convenience; the dialog opens without them.
        }
    }
    int64_t color = GetOrdValue();
    std::vector<std::string> lines = custom.ToVector();
    const bool ok = EditorDialogs().ExecuteColorDialog(color, lines, kColorDialogHelpContext);
    custom.Clear();
    for (const std::string& l : lines) custom.Add(l);
    if (ColorStore().Save) ColorStore().Save(custom);
    if (ok) SetOrdValue(color);
}

std::string TCursorProperty::GetValue() {
    const int64_t v = GetOrdValue();
    const std::string* name = IntToIdent(EditorPlatform().Cursors(), v);
    return name ? *name : IntToStr(v);
}

void TCursorProperty::SetValue(std::string_view text) {
    int64_t v;
    if (IdentToInt(EditorPlatform().Cursors(), text, v))
        SetOrdValue(v);
    else
        TIntegerProperty::SetValue(text);
}

void TCursorProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    IdentValues(EditorPlatform().Cursors(), proc);
}

// Only a TFont value can be edited; the dialog is seeded with its name, size, colour, charset and
// style.
void TFontProperty::Edit() {
    auto* font = dynamic_cast<TFont*>(GetObjValue());
    if (!font) return;
    TFontChoice choice{font->Name(), font->Size(), font->Color(), font->Charset(), font->Style()};
    if (!EditorDialogs().ExecuteFontDialog(choice, true, kFontDialogHelpContext)) return;
    // The chosen values travel in a local TFont that exists only for this call.
    TFont chosen;
    chosen.SetName(choice.Name);
    chosen.SetSize(choice.Size);
    chosen.SetColor(choice.Color);
    chosen.SetCharset(choice.Charset);
    chosen.SetStyle(choice.Style);
    SetObjValue(&chosen);
}

namespace {
// The shortcuts offered by the shortcut editor, after "(None)".
const std::vector<uint16_t>& StandardShortCuts() {
    // Built once: control plus each letter, then four runs of the same twelve key codes (plain,
    // control, shift, shift+control), then eight insert, delete and backspace combinations, for 82
    // shortcuts in all.
    static const std::vector<uint16_t> list = [] {
        constexpr uint16_t shift = 0x2000, ctrl = 0x4000, alt = 0x8000;
        std::vector<uint16_t> v;
        for (uint16_t k = 'A'; k <= 'Z'; ++k) v.push_back(ctrl | k);
        for (uint16_t k = 0x70; k <= 0x7B; ++k) v.push_back(k);
        for (uint16_t k = 0x70; k <= 0x7B; ++k) v.push_back(ctrl | k);
        for (uint16_t k = 0x70; k <= 0x7B; ++k) v.push_back(shift | k);
        for (uint16_t k = 0x70; k <= 0x7B; ++k) v.push_back(shift | ctrl | k);
        const uint16_t ins = 0x2D, del = 0x2E, bksp = 0x08;
        for (uint16_t k : {ins, static_cast<uint16_t>(shift | ins), static_cast<uint16_t>(ctrl | ins), del,
                           static_cast<uint16_t>(shift | del), static_cast<uint16_t>(ctrl | del),
                           static_cast<uint16_t>(alt | bksp), static_cast<uint16_t>(shift | alt | bksp)})
            v.push_back(k);
        return v;
    }();
    return list;
}
}  // namespace

std::string TShortCutProperty::GetValue() {
    const int64_t v = GetOrdValue();
    // Zero means no shortcut.
    if (v == 0) return "(None)";
    return EditorPlatform().ShortCutToText(static_cast<uint16_t>(v));
}

void TShortCutProperty::SetValue(std::string_view text) {
    // Empty text and "(None)", ignoring case, clear the shortcut. Text the platform cannot parse
    // comes back as zero and is refused.
    if (text.empty() || SameText(text, "(None)")) {
        SetOrdValue(0);
        return;
    }
    const uint16_t sc = EditorPlatform().TextToShortCut(text);
    if (sc == 0) throw EPropertyError(kInvalidPropertyValue);
    SetOrdValue(sc);
}

void TShortCutProperty::GetValues(const std::function<void(const std::string&)>& proc) {
    proc("(None)");
    for (uint16_t sc : StandardShortCuts()) proc(EditorPlatform().ShortCutToText(sc));
}

// ---------------------------------------------------------------- expanded enumerations

const TTypeInfo* TExpandedEnumPropertyEditor::EnumType() const {
    // A subclass may supply a type through GetEnumType; otherwise the property's own type is used.
    const TTypeInfo* t = GetEnumType();
    return t ? t : GetPropInfo()->PropType;
}

const TExpandedEnumList& TExpandedEnumPropertyEditor::ExpandedList() const {
    const TTypeInfo* t = EnumType();
    // The list is built lazily and rebuilt whenever the type changes, so one editor can serve
    // properties of different enumerations.
    if (!list_ || listType_ != t) {
        list_ = std::make_unique<TExpandedEnumList>(t);
        listType_ = t;
    }
    return *list_;
}

// An ordinal outside the list shows as empty text.
std::string TExpandedEnumPropertyEditor::GetValue() { return ExpandedList().ExpandedName(GetOrdValue()); }

void TExpandedEnumPropertyEditor::SetValue(std::string_view text) {
    const int64_t v = ExpandedList().OrdinalOf(text);
    if (v < 0) throw Exception(Fmt("Invalid Value in %0s, %0s", ClassName(), text));
    SetOrdValue(v);
}

void TExpandedEnumPropertyEditor::GetValues(const std::function<void(const std::string&)>& proc) {
    const TExpandedEnumList& list = ExpandedList();
    for (int i = 0; i < list.Count(); ++i) proc(list.ValueFromIndex(i));
}

// ---------------------------------------------------------------- editor set

int TComponentPropertyEditor::AddInstance(TPersistent* object) {
    // Null, or an object already held, returns 0 and changes nothing; any other object returns 1.
    if (!object || IndexOfInstance(object) >= 0) return 0;
    const int idx = AddToInstances(object);
    // The first object decides which children exist, skipping properties that fail. Each later
    // object only merges into those children, invalidating the ones it cannot share.
    if (idx == 0) {
        CreateChildEditors(false);
    } else {
        for (auto& c : children_) c->MergeInstance(idx);
    }
    Rebuild();
    return 1;
}

void TComponentPropertyEditor::ReplaceInstance(int i, TPersistent* object) {
    // Swaps in an object of exactly the same class without rebuilding, keeping the property list
    // and children; at() throws on a bad index.
    TInstance& inst = instances_.at(static_cast<size_t>(i));
    if (!object || &object->ClassInfo() != &inst.Object->ClassInfo())
        throw EPropertyError("Property editor object replaced by one of another class");
    inst.Object = object;
}

// Searches all children, visible or not, by displayed name, ignoring case.
int TComponentPropertyEditor::IndexOfName(std::string_view name) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (SameText(children_[i]->GetName(), name)) return static_cast<int>(i);
    return -1;
}

// The visible list is rebuilt from scratch in child order, with each child adding itself and its
// expanded children.
void TComponentPropertyEditor::Rebuild() {
    if (OnBeforeRebuild) OnBeforeRebuild(this);
    visible_.clear();
    for (auto& c : children_) c->CollectVisible(visible_, filter_);
    if (OnAfterRebuild) OnAfterRebuild(this, ObjectCount(), VisibleCount());
}

// The filter is stored even with no objects, but only a held selection is collapsed and rebuilt.
// OnFilterChange receives the old filter, the new visible count and the new filter.
void TComponentPropertyEditor::SetFilter(int filter) {
    if (filter == filter_) return;
    const int old = filter_;
    filter_ = filter;
    if (instances_.empty()) return;
    for (auto& c : children_) c->SetExpanded(false);
    Rebuild();
    if (OnFilterChange) OnFilterChange(this, old, VisibleCount(), filter_);
}

// ---------------------------------------------------------------- enumeration name lists

TEnumList::TEnumList(const TTypeInfo* enumType) {
    // Names come from the base type, so a subrange 2..4 of a six-name enumeration lists names 2, 3
    // and 4 with ordinals_ {2,3,4}. The range is clamped to 0 and to the names present.
    const TTypeInfo* base = enumType->BaseType ? enumType->BaseType : enumType;
    const int64_t hi = std::min<int64_t>(enumType->MaxValue, static_cast<int64_t>(base->Names.size()) - 1);
    for (int64_t v = std::max<int64_t>(enumType->MinValue, 0); v <= hi; ++v) {
        Add(base->Names[static_cast<size_t>(v)]);
        ordinals_.push_back(v);
    }
}

// ordinals_ runs parallel to the entries and holds each entry's ordinal.
int TEnumList::IndexOfOrdinal(int64_t ordinal) const {
    for (size_t i = 0; i < ordinals_.size(); ++i)
        if (ordinals_[i] == ordinal) return static_cast<int>(i);
    return -1;
}

// Each entry becomes "identifier=Expanded Name", e.g. "clBtnFace=Btn Face".
TExpandedEnumList::TExpandedEnumList(const TTypeInfo* enumType) : TEnumList(enumType) {
    for (int i = 0; i < Count(); ++i) {
        const std::string ident = Get(i);
        Put(i, ident + "=" + ExpandedEnumName(ident));
    }
}

std::string TExpandedEnumList::ExpandedName(int64_t ordinal) const {
    const int i = IndexOfOrdinal(ordinal);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

int64_t TExpandedEnumList::OrdinalOf(std::string_view expanded) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Get(i);
        const size_t eq = line.find('=');
        // Entries built by the constructor always contain "=", and only the text after it is
        // compared, ignoring case.
        if (SameText(std::string_view(line).substr(eq + 1), expanded)) return ordinals_[static_cast<size_t>(i)];
    }
    return -1;
}

// Splits an identifier into words and drops a leading lowercase word. A word starts at a capital
// or digit after a letter, and at any non-digit after a digit. "ftSingle" gives "Single",
// "psDash2Dot" gives "Dash 2 Dot", "HTTPServer" gives "H T T P Server", and an all-lowercase
// identifier such as "abc" gives empty text.
std::string ExpandedEnumName(std::string_view identifier) {
    enum Cls { kLower, kUpper, kDigit, kOther };
    auto classify = [](char c) {
        if (c >= 'a' && c <= 'z') return kLower;
        if (c >= 'A' && c <= 'Z') return kUpper;
        if (c >= '0' && c <= '9') return kDigit;
        return kOther;
    };
    const std::string s = " " + std::string(identifier);
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const Cls prev = classify(s[i - 1]);
        const Cls cur = classify(s[i]);
        bool starts = false;
        if (prev == kLower || prev == kUpper)
            starts = cur == kUpper || cur == kDigit;
        else if (prev == kDigit)
            starts = cur != kDigit;
        if (starts) {
            words.push_back(Trim(std::string_view(s).substr(start, i - start)));
            start = i;
        }
    }
    words.push_back(Trim(std::string_view(s).substr(start)));
    size_t first = 0;
    // Only the first word can be dropped, and only when it starts with a lowercase letter.
    if (!words.empty() && !words[0].empty() && classify(words[0][0]) == kLower) first = 1;
    std::string r;
    for (size_t i = first; i < words.size(); ++i) {
        if (words[i].empty()) continue;
        if (!r.empty()) r += ' ';
        r += words[i];
    }
    return r;
}

// ---------------------------------------------------------------- registry

void TPropClassList::RegisterEditor(const TTypeInfo* propType, const TClassInfo* objectClass,
                                    std::string propName, const TClassInfo& editorClass) {
    // Records are appended and lookups scan newest first, so a later registration overrides an
    // earlier one of equal fit. A null objectClass means any object, and an empty propName means
    // any name.
    if (!propType) throw Exception("RegisterEditor: no property type");
    if (!editorClass.InheritsFrom(TRTTIPropertyEditor::StaticClass()) || !editorClass.CanCreate())
        throw Exception(editorClass.Name() + " is not a property editor class");
    recs_.push_back({propType, std::move(propName), objectClass, &editorClass});
}

// Makes four passes, each scanning newest first and requiring the same type object: 1 needs
// matching class and name, 2 matching class with any name, 3 any class and any name, 4 any class
// but this name. The class matches by inheritance. Pass 3 precedes 4, so a type-wide registration
// beats a name-only one. Without a hit the type kind picks a built-in editor, and an unlisted kind
// throws.
const TClassInfo& TPropClassList::FindEditorClass(const TPersistent* object, const TPropInfo* prop) const {
    if (!prop || !prop->PropType) throw Exception("FindEditorClass: no property");
    const TTypeInfo* t = prop->PropType;
    const TClassInfo* oc = object ? &object->ClassInfo() : nullptr;
    auto classFits = [&](const TPropClassRec& r) { return r.ObjectClass && oc && oc->InheritsFrom(*r.ObjectClass); };
    for (int pass = 1; pass <= 4; ++pass) {
        for (auto it = recs_.rbegin(); it != recs_.rend(); ++it) {
            const TPropClassRec& r = *it;
            if (r.PropType != t) continue;
            bool hit = false;
            switch (pass) {
                case 1: hit = classFits(r) && r.PropName == prop->Name; break;
                case 2: hit = classFits(r) && r.PropName.empty(); break;
                case 3: hit = !r.ObjectClass && r.PropName.empty(); break;
                default: hit = !r.ObjectClass && !r.PropName.empty() && r.PropName == prop->Name; break;
            }
            if (hit) return *r.EditorClass;
        }
    }
    switch (t->Kind) {
        case TTypeKind::tkInteger: return TIntegerProperty::StaticClass();
        case TTypeKind::tkChar: return TCharProperty::StaticClass();
        case TTypeKind::tkEnumeration: return TEnumProperty::StaticClass();
        case TTypeKind::tkFloat: return TFloatProperty::StaticClass();
        case TTypeKind::tkString:
        case TTypeKind::tkLString:
        case TTypeKind::tkWString: return TStringProperty::StaticClass();
        case TTypeKind::tkSet: return TSetProperty::StaticClass();
        case TTypeKind::tkClass: return TClassProperty::StaticClass();
        case TTypeKind::tkMethod: return TMethodProperty::StaticClass();
        case TTypeKind::tkWChar:
        case TTypeKind::tkVariant: return TPropertyEditor::StaticClass();
        default: throw Exception(Fmt("Unknown Class %0s", t->Name));
    }
}

namespace {
void RegisterLibraryEditorsInto(TPropClassList& list) {
    const TClassInfo& component = TComponentProperty::StaticClass();
    list.RegisterEditor(TypeTDateTime(), nullptr, "", TDateTimeProperty::StaticClass());
    list.RegisterEditor(TFont::StaticClass().TypeInfo(), nullptr, "", TFontProperty::StaticClass());
    list.RegisterEditor(TypeTCursor(), nullptr, "", TCursorProperty::StaticClass());
    list.RegisterEditor(TypeTComponentName(), nullptr, "", TComponentNameProperty::StaticClass());
    // ActiveControl is found only on forms, in pass 1, while FocusControl below matches any
    // object, in pass 4.
    list.RegisterEditor(TWinControl::StaticClass().TypeInfo(), &TCustomForm::StaticClass(), "ActiveControl",
                        component);
    list.RegisterEditor(TWinControl::StaticClass().TypeInfo(), nullptr, "FocusControl", component);
    list.RegisterEditor(TPopupMenu::StaticClass().TypeInfo(), nullptr, "", component);
    list.RegisterEditor(TMenuItem::StaticClass().TypeInfo(), nullptr, "", component);
    list.RegisterEditor(TMainMenu::StaticClass().TypeInfo(), nullptr, "", component);
    list.RegisterEditor(TIcon::StaticClass().TypeInfo(), nullptr, "", component);
    list.RegisterEditor(TypeTFontName(), nullptr, "", TFontNameProperty::StaticClass());
    list.RegisterEditor(TypeTFontCharset(), nullptr, "", TFontCharsetProperty::StaticClass());
    list.RegisterEditor(TypeTImeName(), nullptr, "", TImeNameProperty::StaticClass());
    list.RegisterEditor(TypeTCaption(), nullptr, "", TCaptionProperty::StaticClass());
    list.RegisterEditor(TypeTShortCut(), nullptr, "", TShortCutProperty::StaticClass());
    list.RegisterEditor(TypeTColor(), nullptr, "", TColorProperty::StaticClass());
    for (const TTypeInfo* t : {TypeBoolean(), TypeByteBool(), TypeWordBool(), TypeLongBool()})
        list.RegisterEditor(t, nullptr, "", TBoolProperty::StaticClass());
}
}  // namespace

TPropClassList& PropClassList() {
    // Created once on first use with the library's editors already in it, so any later
    // registration overrides them.
    static TPropClassList& list = *[] {
        auto* l = new TPropClassList;  // lives for the process
        RegisterLibraryEditorsInto(*l);
        return l;
    }();
    return list;
}

void RegisterEditor(const TTypeInfo* propType, const TClassInfo* objectClass, std::string propName,
                    const TClassInfo& editorClass) {
    PropClassList().RegisterEditor(propType, objectClass, std::move(propName), editorClass);
}

const TClassInfo& FindEditorClass(const TPersistent* object, const TPropInfo* prop) {
    return PropClassList().FindEditorClass(object, prop);
}

// Builds the editor the registry picks and binds it to the single object; exceptions from
// CreateForObject propagate.
std::unique_ptr<TRTTIPropertyEditor> CreateEditor(TPersistent* object, const TPropInfo* prop) {
    std::unique_ptr<TRTTIPropertyEditor> e = NewEditor(FindEditorClass(object, prop));
    e->CreateForObject(object, prop);
    return e;
}

// Only forces the registry into being.
void RegisterLibraryEditors() { PropClassList(); }

// ---------------------------------------------------------------- platform lists

bool IdentToInt(const std::vector<TIdentMapEntry>& map, std::string_view name, int64_t& value) {
    // Ignores case; the first match wins, and value is untouched on a miss.
    for (const TIdentMapEntry& e : map) {
        if (SameText(e.Name, name)) {
            value = e.Value;
            return true;
        }
    }
    return false;
}

// The first entry with the value wins, and the result points into map.
const std::string* IntToIdent(const std::vector<TIdentMapEntry>& map, int64_t value) {
    for (const TIdentMapEntry& e : map)
        if (e.Value == value) return &e.Name;
    return nullptr;
}

std::string ColorToString(int64_t color) {
    if (const std::string* name = IntToIdent(EditorPlatform().Colors(), color)) return *name;
    // Unnamed colours show as "$" plus eight hex digits of the low 32 bits, so -1 gives
    // "$FFFFFFFF".
    return "$" + IntToHex(static_cast<uint32_t>(color), 8);
}

}  // namespace ortello
