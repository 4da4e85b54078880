/*
 * Describes spec-sheet record kinds from static field tables, loads each kind's records from a
 * delimited text data file, and answers which labelled values to show for a catalog entry. Each
 * kind's class info is built on first use by DescribeKind, which maps every field other than the
 * part numbers to a numbered text or float slot on TBaseSpecMasterEntry. TSpecmasterTypeList maps
 * kind names to those classes. TSpecMasters holds one TBaseSpecMasterList per registered kind; in
 * Loaded it completes and prunes the TSpecFields choices and loads each kind's file. GetSpecValues
 * copies the found record into the list's scratch record and reads the chosen fields back as text
 * through property editors bound to that scratch record.
 */
#include "catalog/SpecMasters.h"

#include <algorithm>

#include "library/DataLocations.h"
#include "library/ListComponents.h"
#include "library/PropertyEditors.h"

namespace ortello {

// ---------------------------------------------------------------- records

const TClassInfo& TBaseSpecMasterEntry::StaticClass() {
    // Built once, on the first call, and marked abstract; the concrete kinds name it as their
    // parent.
    static const TClassInfo& info =
        *ClassBuilder<TBaseSpecMasterEntry>("TBaseSpecMasterEntry", &TQorPersistent::StaticClass()).Abstract().Build();
    return info;
}

// The slot vectors keep the sizes the constructor gave them; only their values are reset, with
// texts emptied and numbers set to zero.
void TBaseSpecMasterEntry::Clear() {
    partNum_.clear();
    oldPartNum_.clear();
    for (auto& t : texts_) t.clear();
    std::fill(numbers_.begin(), numbers_.end(), 0.0);
}

// Part numbers copy between records of any spec kind. Slot contents copy only between records of
// the same class, because a slot index means a different field in each kind's table. A source that
// is not a spec record goes to the inherited Assign.
void TBaseSpecMasterEntry::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TBaseSpecMasterEntry*>(source);
    if (!s) {
        TQorPersistent::Assign(source);
        return;
    }
    partNum_ = s->partNum_;
    oldPartNum_ = s->oldPartNum_;
    // This compares class identity, not inheritance, so a TMWAnts source copies its slots only
    // into a TMWAnts target.
    if (&s->ClassInfo() == &ClassInfo()) {
        texts_ = s->texts_;
        numbers_ = s->numbers_;
    }
}

// Counts text fields in table order, skipping float fields and the two part-number fields, just as
// DescribeKind numbers them. For kMWAnts, OldPartNum and PartNum are skipped, Freq through CURRENT
// take slots 0 to 7, and RPE gets 8. An unknown name returns the total number of text slots, one
// past the last valid slot.
size_t TBaseSpecMasterEntry::TextSlot(std::span<const TSpecFieldDef> fields, std::string_view name) {
    size_t slot = 0;
    for (const TSpecFieldDef& f : fields) {
        if (f.Float || SameText(f.Name, "PartNum") || SameText(f.Name, "OldPartNum")) continue;
        if (SameText(f.Name, name)) return slot;
        ++slot;
    }
    return slot;
}

// PartNum and OldPartNum become ordinary properties on the shared members. Every other field
// becomes a custom property whose getter and setter capture its slot index. Text and float fields
// are numbered separately in table order, matching SlotCounts, so the constructor's vectors have
// exactly one slot per field. For kCoaxConn, TRAVINTypes through Lengthmillimeters take text slots
// 0 to 8, and Diameterinches through MaxFreq take float slots 0 to 4.
template <class C>
const TClassInfo& TBaseSpecMasterEntry::DescribeKind(const char* className, std::span<const TSpecFieldDef> fields) {
    using B = TBaseSpecMasterEntry;
    ClassBuilder<C> b(className, &TBaseSpecMasterEntry::StaticClass());
    size_t text = 0, number = 0;
    for (const TSpecFieldDef& f : fields) {
        if (SameText(f.Name, "PartNum")) {
            b.Prop("PartNum", TypeString(), &B::PartNum, &B::SetPartNum);
        } else if (SameText(f.Name, "OldPartNum")) {
            b.Prop("OldPartNum", TypeString(), &B::OldPartNum, &B::SetOldPartNum);
        } else if (f.Float) {
            TPropInfo p;
            p.Name = f.Name;
            p.PropType = TypeDouble();
            // The counter advances only for float fields, so float slots stay dense even when text
            // fields sit between them.
            const size_t slot = number++;
            p.GetFloat = [slot](const TObject& o) { return static_cast<const B&>(o).NumberAt(slot); };
            p.SetFloat = [slot](TObject& o, double v) { static_cast<B&>(o).SetNumberAt(slot, v); };
            b.Custom(std::move(p));
        } else {
            TPropInfo p;
            p.Name = f.Name;
            p.PropType = TypeString();
            // The slot is captured by value, so each lambda keeps its own index after the counter
            // moves on.
            const size_t slot = text++;
            p.GetStr = [slot](const TObject& o) { return static_cast<const B&>(o).TextAt(slot); };
            p.SetStr = [slot](TObject& o, std::string_view v) { static_cast<B&>(o).SetTextAt(slot, v); };
            b.Custom(std::move(p));
        }
    }
    return *b.Build();
}

namespace {

// The number of text and float slots a field table needs.
std::pair<size_t, size_t> SlotCounts(std::span<const TSpecFieldDef> fields) {
    size_t texts = 0, numbers = 0;
    for (const TSpecFieldDef& f : fields) {
        // Part numbers live in their own members and take no slot. For kFlexCoax, the 51 fields
        // after PartNum are all text, giving {51, 0}.
        if (SameText(f.Name, "PartNum") || SameText(f.Name, "OldPartNum")) continue;
        (f.Float ? numbers : texts)++;
    }
    return {texts, numbers};
}

// Table order fixes both the slot numbering and the property order. A data file header column
// binds only when its name matches one of these properties.
constexpr TSpecFieldDef kMWAnts[] = {
    {"OldPartNum"}, {"PartNum"},  {"Freq"},      {"Flange"},    {"ID"},       {"PSI_MAX"},  {"Misc"},
    {"Size_FT"},    {"BegFreq"},  {"CURRENT"},   {"RPE"},       {"ETSI_GAIN"}, {"FCC74"},   {"FCC78"},
    {"FCC101"},     {"ETSI_CLASS"}, {"Gain_Low"}, {"Gain_Med"}, {"Gain_High"}, {"BW_H"},    {"BW_V"},
    {"X_pol"},      {"F_B"},      {"VSWR"},      {"Return_Loss"},
};

// Only the entries marked true are held as floats. Every other field is kept as text, whether or
// not it holds a number.
constexpr TSpecFieldDef kCoaxConn[] = {
    {"PartNum"},      {"TRAVINTypes"}, {"LongDescription"}, {"CInterface"},          {"Details"},
    {"InContact"},    {"OutContact"},  {"Plating"},         {"Lengthinches"},        {"Lengthmillimeters"},
    {"Diameterinches", true}, {"Diametermillimeters", true}, {"Weightlbs", true},    {"Weightkg", true},
    {"MaxFreq", true},
};

constexpr TSpecFieldDef kFlexCoax[] = {
    {"PartNum"},        {"Description"},     {"DielectricType"}, {"DielectricMaterial"}, {"Flexibility"},
    {"JacketColor"},    {"JacketDescription"}, {"JacketMaterial"}, {"NECClass"},         {"MaxFreq"},
    {"TestVoltage"},    {"Impedance"},       {"Pressurizable"},  {"DiaJacketInch"},      {"DiaOCODInch"},
    {"DiaOCIDOInch"},   {"DiaICODInch"},     {"DiaICID"},        {"DiaJacketMM"},        {"DiaOCODMM"},
    {"DiaOCIDMM"},      {"DiaICODMM"},       {"DiaICIDMM"},      {"VolumeCuFt"},         {"VolumeCuMM"},
    {"NominalSize"},    {"OuterConductor"},  {"InnerConductor"}, {"WeightLbFt"},         {"WeightKg_M"},
    {"StrengthLb"},     {"StrengthKg"},      {"CrushLbInch"},    {"CrushKgMM"},          {"BendRadiusInch"},
    {"BendRadMM"},      {"BendMomentLbFt"},  {"BendMoment"},     {"Bendsmin"},           {"Bendstypical"},
    {"Velocity"},       {"PeakPower"},       {"ResInner1000ft"}, {"ResInner1000m"},      {"ResOuter1000ft"},
    {"ResOuter1000m"},  {"CapPerft"},        {"CapPerM"},        {"IndPerFt"},           {"IndPerM"},
    {"JacketSpark"},    {"InsRes"},
};

constexpr TSpecFieldDef kFlexEW[] = {
    {"PartNum"},          {"OldPartNum"},       {"BegFreq"},         {"EndFreq"},         {"MaxFreqRange"},
    {"TE11Mode"},         {"GroupDelay"},       {"MinBendwoRebendE"}, {"MinBendwoRebendH"}, {"MinBendwRebendE"},
    {"MinBendwRebendH"},  {"MaxTwist"},         {"DimOverJacket"},   {"Weight"},          {"HangerKits"},
    {"Hdwr34"},           {"Hdwr10"},           {"AngleAdapters"},   {"SpliceKit"},       {"GrndKitFacLug"},
    {"GrndKitFldCOLug"},  {"GrndKitFldSOLug"},  {"CrimpingTool"},    {"WRFeedThru"},      {"HoistingGrip"},
    {"BendingToolKit"},   {"ConnReattachKit"},
};

constexpr TSpecFieldDef kBSA[] = {
    {"BegFreq"},         {"EndFreq"},        {"PartNum"},        {"PatFile"},      {"Gain_dBd"},
    {"Gain_dBi"},        {"Az_BW"},          {"El_BW"},          {"Polarization"}, {"Intermodulation"},
    {"Downtilt_Deg"},    {"Impedance"},      {"RL_VSWR"},        {"FtoB"},         {"InputPower"},
    {"LightningProtection"}, {"Connector"},  {"Dimensions"},     {"FP_Area"},      {"Weight"},
    {"RadomeMat"},       {"RadomeColor"},    {"WindSpeed"},      {"WindLoadFront"}, {"OmniWindLoad"},
    {"WindLoadLateral"}, {"WindLoadBack"},   {"BendMoment"},     {"TempRange"},    {"Humidity"},
    {"TiltMount"},       {"WallMount"},      {"OmniMount"},
};

}  // namespace

// Gives each kind a class info built on first use from its table, a Fields accessor returning that
// table, and a constructor that sizes the slot vectors with SlotCounts.
#define ORTELLO_SPEC_KIND(Class, Table)                                                  \
    const TClassInfo& Class::StaticClass() {                                             \
        static const TClassInfo& info = DescribeKind<Class>(#Class, Table);              \
        return info;                                                                     \
    }                                                                                    \
    std::span<const TSpecFieldDef> Class::Fields() { return Table; }                     \
    Class::Class() : TBaseSpecMasterEntry(SlotCounts(Table).first, SlotCounts(Table).second) {}

ORTELLO_SPEC_KIND(TMWAnts, kMWAnts)
ORTELLO_SPEC_KIND(TCoaxConnData, kCoaxConn)
ORTELLO_SPEC_KIND(TFlexCoaxData, kFlexCoax)
ORTELLO_SPEC_KIND(TFlexEW, kFlexEW)
ORTELLO_SPEC_KIND(TBSASpec, kBSA)

#undef ORTELLO_SPEC_KIND

namespace {
// kMWAnts is constexpr, so it is ready before this initializer runs; the value is 8, as traced at
// TextSlot.
const size_t kRPESlot = TBaseSpecMasterEntry::TextSlot(kMWAnts, "RPE");
}

const std::string& TMWAnts::RPE() const { return TextAt(kRPESlot); }

// Writing the RPE slot also splits the value at commas into patternFiles_, which is the list
// GetPatternFiles hands out.
void TMWAnts::SetTextAt(size_t slot, std::string_view v) {
    TBaseSpecMasterEntry::SetTextAt(slot, v);
    if (slot == kRPESlot) patternFiles_.SetCommaText(v);
}

// The pattern list is emptied too, so it cannot outlive a cleared RPE value.
void TMWAnts::Clear() {
    TBaseSpecMasterEntry::Clear();
    patternFiles_.Clear();
}

// The pattern list is copied separately because the base Assign copies slots directly and never
// passes through SetTextAt.
void TMWAnts::Assign(const TPersistent* source) {
    TBaseSpecMasterEntry::Assign(source);
    if (auto* s = dynamic_cast<const TMWAnts*>(source)) patternFiles_.Assign(&s->patternFiles_);
}

const std::string& TBSASpec::PatFile() const {
    // The slot is looked up once, on the first call, from the BSA table.
    static const size_t slot = TextSlot(kBSA, "PatFile");
    return TextAt(slot);
}

// ---------------------------------------------------------------- kind registry

TSpecmasterTypeList::TSpecmasterTypeList()
    : kinds_{{"MWAnts", &TMWAnts::StaticClass()},
             {"CoaxConn", &TCoaxConnData::StaticClass()},
             {"FlexCoax", &TFlexCoaxData::StaticClass()},
             {"FlexEW", &TFlexEW::StaticClass()},
             {"BSA", &TBSASpec::StaticClass()}} {}

// A function-local static, so the five built-in kinds and their class infos come into being on
// first use. RegisterSpecMasterClasses calls this to create the registry early.
TSpecmasterTypeList& TSpecmasterTypeList::Instance() {
    static TSpecmasterTypeList list;
    return list;
}

// Names compare case-insensitively; the first match wins, and -1 means absent.
int TSpecmasterTypeList::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (SameText(kinds_[i].first, name)) return static_cast<int>(i);
    return -1;
}

const TClassInfo* TSpecmasterTypeList::Find(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : kinds_[static_cast<size_t>(i)].second;
}

// Replacing an existing name keeps its position in the list. Names that differ only in case count
// as the same kind.
void TSpecmasterTypeList::Register(std::string_view name, const TClassInfo& cls) {
    const int i = IndexOf(name);
    if (i >= 0)
        kinds_[static_cast<size_t>(i)].second = &cls;
    else
        kinds_.emplace_back(std::string(name), &cls);
}

// Later kinds shift down by one. Lists a TSpecMasters has already made for a removed kind will
// find no class on their next load.
void TSpecmasterTypeList::Unregister(std::string_view name) {
    const int i = IndexOf(name);
    if (i >= 0) kinds_.erase(kinds_.begin() + i);
}

// ---------------------------------------------------------------- TSpecPart

const TClassInfo& TSpecPart::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TSpecPart>("TSpecPart", &TPartProps::StaticClass()).Abstract().Build();
    return info;
}

// The base is built with NoBind and this class's BindFields is called explicitly afterwards,
// because binding from within the base constructor could not reach this class's override.
TSpecPart::TSpecPart(std::string_view headerLine, const TClassInfo& recordClass)
    : TPartProps(headerLine, true, recordClass, NoBind{}) {
    TSpecPart::BindFields();
}

// Header columns are bound in order, and binding stops at the first name the record class has no
// property for. That column and every one after it stay unbound.
void TSpecPart::BindFields() {
    for (int i = 0; i < Count(); ++i) {
        if (!ItemClass().FindProperty(Get(i))) return;
        BindField(i);
    }
}

// ---------------------------------------------------------------- TBaseSpecMasterList

const TClassInfo& TBaseSpecMasterList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TBaseSpecMasterList>("TBaseSpecMasterList", &TQorPersistList::StaticClass()).Build();
    return info;
}

TBaseSpecMasterList::TBaseSpecMasterList(std::string kindName) : TQorPersistList(true), kindName_(std::move(kindName)) {}
TBaseSpecMasterList::~TBaseSpecMasterList() {
    // The editors point into the scratch record.
    editors_.reset();
    scratch_.reset();
}

// The path is the kind name plus .dat in the common files location, for example MWAnts.dat for the
// MWAnts list.
std::string TBaseSpecMasterList::DataFile() const { return DataFilePath(rpCommonFiles, "", kindName_ + ".dat"); }

// The class is looked up at each load rather than at construction, so a kind re-registered in the
// meantime is picked up. A name with no registered class throws.
void TBaseSpecMasterList::ResolveClass() {
    recordClass_ = TSpecmasterTypeList::Instance().Find(kindName_);
    if (!recordClass_) throw ENoSpecType(kindName_);
}

// The whole file is read as bytes and converted from Windows-1252 to UTF-8 before parsing. The
// path is passed along for error messages.
void TBaseSpecMasterList::LoadKind() {
    ResolveClass();
    const std::string path = DataFile();
    LoadKindFromText(Cp1252ToUtf8(ReadFileBytes(path)), path);
}

void TBaseSpecMasterList::LoadKindFromText(std::string_view text, const std::string& fileName) {
    ResolveClass();
    Clear();
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 3) throw ENoSpecParts(Fmt(kNoSpecParts, fileName));
    TSpecPart props(lines[0], *recordClass_);
    std::vector<std::string_view> names;
    SplitPartFields(lines[1], props.Delimiter(), names);
    for (int i = 0; i < props.Count(); ++i) {
        const auto k = static_cast<size_t>(i);
        captions_.Add(props[i] + "=" + (k < names.size() ? std::string(names[k]) : props[i]));
    }
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Blank lines and lines starting with ';' are skipped.
        if (line.empty() || line[0] == ';') continue;
        std::unique_ptr<TObject> obj = recordClass_->Create();
        auto* record = dynamic_cast<TBaseSpecMasterEntry*>(obj.get());
        // The type is checked while obj still owns the object, so a class that is not a spec
        // record throws without leaking; only then is ownership handed to the list.
        if (!record) throw ENoSpecType(kindName_);
        obj.release();
        // The record joins the list before its line is parsed, so when parsing throws, the error
        // leaves the record behind in the list unfilled.
        Add(std::unique_ptr<TQorPersistent>(record));
        try {
            // ParseLine fills the shared template record. Only a true result copies it into the
            // new record; otherwise the record stays as created.
            if (props.ParseLine(line)) record->Assign(props.Template());
        } catch (const EInvalidFieldValue& err) {
            throw EInvalidFieldValue(Fmt("%0s at line %0d  in file %0s with Object %0s", err.Message(),
                                         static_cast<int>(i), fileName, record->ClassName()));
        }
    }
    // The explorer asks for every part it lists; records are looked up by number.
    for (int i = Count() - 1; i >= 0; --i) {
        // Both numbers are indexed uppercased, so lookups ignore case. Because the walk runs from
        // the last record down, when two records share a number the earlier one is written last
        // and wins.
        for (const std::string* no : {&Record(i)->PartNum(), &Record(i)->OldPartNum()})
            if (!no->empty()) index_[UpperCase(*no)] = i;
    }
    // A fresh record of the kind's class receives a copy of whichever record is selected. The
    // editor set is bound to it once here, so ValueText reads the selected record's values as the
    // editors format them.
    scratch_.reset(static_cast<TBaseSpecMasterEntry*>(recordClass_->Create().release()));
    editors_ = std::make_unique<TComponentPropertyEditor>();
    editors_->AddInstance(scratch_.get());
}

// Falls back to the column name itself when the header had no such column.
std::string TBaseSpecMasterList::DisplayName(std::string_view column) const {
    const int i = captions_.IndexOfName(column);
    return i < 0 ? std::string(column) : captions_.ValueFromIndex(i);
}

TBaseSpecMasterEntry* TBaseSpecMasterList::FindRecord(std::string_view partNo) const {
    // An entry without a number would match every record without an old number.
    if (partNo.empty()) return nullptr;
    // The match is against either the current or the old part number of a record.
    const auto it = index_.find(UpperCase(partNo));
    return it == index_.end() ? nullptr : Record(it->second);
}

void TBaseSpecMasterList::Select(const TBaseSpecMasterEntry& record) {
    // Does nothing until a load has succeeded, since before that there is no scratch record.
    if (scratch_) scratch_->Assign(&record);
}

// Returns false when nothing is loaded or the property has no editor. Otherwise it returns the
// editor's text for the scratch record, so Select must come first.
bool TBaseSpecMasterList::ValueText(std::string_view property, std::string& text) const {
    if (!editors_) return false;
    const int i = editors_->IndexOfName(property);
    if (i < 0) return false;
    text = editors_->Editors(i)->GetValue();
    return true;
}

// The scratch record and its editors are left in place; the next successful load replaces them.
void TBaseSpecMasterList::Clear() {
    TQorPersistList::Clear();
    captions_.Clear();
    index_.clear();
}

const TClassInfo& TSpecMasterLists::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TSpecMasterLists>("TSpecMasterLists", &TQorPersistList::StaticClass()).Build();
    return info;
}

// Kind names compare case-insensitively, and the first match wins.
TBaseSpecMasterList* TSpecMasterLists::Find(std::string_view kind) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Kind(i)->KindName(), kind)) return Kind(i);
    return nullptr;
}

// ---------------------------------------------------------------- TSpecFields

const TClassInfo& TSpecFields::StaticClass() {
    using C = TSpecFields;
    static const TClassInfo& info = *ClassBuilder<C>("TSpecFields", &TQorPersistent::StaticClass())
                                         .Prop("Name", TypeString(), &C::Name, &C::SetName)
                                         .Prop("Fields", TypeTStrings(), &C::Fields, &C::SetFields)
                                         .Build();
    return info;
}

TSpecFields::TSpecFields() : fields_(std::make_unique<TStringList>()) {}
TSpecFields::~TSpecFields() = default;

// remaining_ is recomputed against the fields held at this moment. If Fields is set later,
// remaining_ keeps its old contents until BringUpToDate or another SetName.
void TSpecFields::SetName(std::string_view v) {
    name_.assign(v);
    ComputeRemaining();
}

// The contents are copied and null is ignored; remaining_ is not recomputed here.
void TSpecFields::SetFields(TStringList* v) {
    if (v) fields_->Assign(v);
}

// Lists, in class order, the kind's properties that are not yet chosen. An unknown kind gives an
// empty list.
void TSpecFields::ComputeRemaining() {
    remaining_.clear();
    const TClassInfo* cls = TSpecmasterTypeList::Instance().Find(name_);
    if (!cls) return;
    for (const TPropInfo* p : cls->Properties())
        if (fields_->IndexOf(p->Name) < 0) remaining_.push_back(p->Name);
}

// Drops chosen names that are no longer properties of the kind's class, walking backward so that
// deletions never shift unvisited entries. An unknown kind loses every chosen name. remaining_ is
// then rebuilt.
void TSpecFields::BringUpToDate() {
    const TClassInfo* cls = TSpecmasterTypeList::Instance().Find(name_);
    for (int i = fields_->Count() - 1; i >= 0; --i)
        if (!cls || !cls->FindProperty(fields_->Get(i))) fields_->Delete(i);
    ComputeRemaining();
}

void TSpecFields::Assign(const TPersistent* source) {
    if (auto* s = dynamic_cast<const TSpecFields*>(source)) {
        name_ = s->name_;
        fields_->Assign(s->fields_.get());
        // remaining_ is copied as it stands rather than recomputed.
        remaining_ = s->remaining_;
        return;
    }
    TQorPersistent::Assign(source);
}

const TClassInfo& TSpecFieldsList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TSpecFieldsList>("TSpecFieldsList", &TQorPersistList::StaticClass()).Build();
    return info;
}

TSpecFields* TSpecFieldsList::Find(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->Name(), name)) return Item(i);
    return nullptr;
}

// Fields are added before SetName, so remaining_ is computed against them.
TSpecFields* TSpecFieldsList::Add(std::string_view name, std::initializer_list<const char*> fields) {
    auto item = std::make_unique<TSpecFields>();
    for (const char* f : fields) item->Fields()->Add(f);
    item->SetName(name);
    TSpecFields* p = item.get();
    TQorPersistList::Add(std::move(item));
    return p;
}

// ---------------------------------------------------------------- values

const TClassInfo& TValidEntry::StaticClass() {
    using C = TValidEntry;
    // Both properties are read-only, so a TValidEntry serves for display only.
    static const TClassInfo& info = *ClassBuilder<C>("TValidEntry", &TQorPersistent::StaticClass())
                                         .ReadOnly("Caption", TypeString(), &C::Caption)
                                         .ReadOnly("Value", TypeString(), &C::Value)
                                         .Build();
    return info;
}

const TClassInfo& TSpecMasterValidEntries::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TSpecMasterValidEntries>("TSpecMasterValidEntries", &TQorPersistList::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TSpecMasters

const TClassInfo& TSpecMasters::StaticClass() {
    using C = TSpecMasters;
    static const TClassInfo& info =
        *ClassBuilder<C>("TSpecMasters", &TComponent::StaticClass())
             .Prop("DisplayNullFields", TypeBoolean(), &C::DisplayNullFields, &C::SetDisplayNullFields)
             .Prop("UseDisplayName", TypeBoolean(), &C::UseDisplayName, &C::SetUseDisplayName)
             .Prop("SpecFields", TSpecFieldsList::StaticClass().TypeInfo(), &C::SpecFields, &C::SetSpecFields)
             .Build();
    return info;
}

// Creates one list per kind registered at construction time, in registry order; kinds registered
// later get no list in this component.
TSpecMasters::TSpecMasters(TComponent* owner)
    : TComponent(owner), lists_(std::make_unique<TSpecMasterLists>()),
      specFields_(std::make_unique<TSpecFieldsList>()) {
    const TSpecmasterTypeList& kinds = TSpecmasterTypeList::Instance();
    for (int i = 0; i < kinds.Count(); ++i)
        lists_->Add(std::make_unique<TBaseSpecMasterList>(kinds.Name(i)));
}

TSpecMasters::~TSpecMasters() = default;

void TSpecMasters::SetSpecFields(TSpecFieldsList* v) {
    // Passing null or the component's own list does nothing; clearing first would otherwise
    // destroy the source before it is copied.
    if (!v || v == specFields_.get()) return;
    specFields_->Clear();
    for (int i = 0; i < v->Count(); ++i) {
        auto item = std::make_unique<TSpecFields>();
        item->Assign(v->Item(i));
        // Calls the base Add directly, because the list's own Add takes a name and builds a new
        // item.
        specFields_->TQorPersistList::Add(std::move(item));
    }
}

// Runs after streaming. It adds an empty TSpecFields for each registered kind the stream lacked,
// prunes names that are no longer properties, and loads data only for lists whose kind has a
// TSpecFields entry.
void TSpecMasters::Loaded() {
    TComponent::Loaded();
    const TSpecmasterTypeList& kinds = TSpecmasterTypeList::Instance();
    for (int i = 0; i < kinds.Count(); ++i)
        if (!specFields_->Find(kinds.Name(i))) specFields_->Add(kinds.Name(i));
    for (int i = 0; i < specFields_->Count(); ++i) specFields_->Item(i)->BringUpToDate();
    for (int i = 0; i < lists_->Count(); ++i) {
        TBaseSpecMasterList* kind = lists_->Kind(i);
        if (!specFields_->Find(kind->KindName())) continue;
        try {
            kind->LoadKind();
        } catch (const std::exception&) {
            // A missing or faulty file leaves its kind without records; nothing is shown.
            kind->Clear();
        }
    }
}

// An unknown kind or part number yields null.
TBaseSpecMasterEntry* TSpecMasters::FindSpecRecord(std::string_view specmaster, std::string_view partNo) const {
    TBaseSpecMasterList* kind = lists_->Find(specmaster);
    return kind ? kind->FindRecord(partNo) : nullptr;
}

// The entry's Specmaster picks the kind and its PartNo picks the record. Each chosen field is then
// read, in TSpecFields order, through the scratch record's editors, and labelled with the data
// file caption when there is one. Blank or whitespace-only values are left out. Returns false when
// the kind, its field choice or the record is missing, or when no value remains.
bool TSpecMasters::GetSpecValues(const TBaseDAVEntry& entry, TSpecMasterValidEntries& list) {
    list.Clear();
    TBaseSpecMasterList* kind = lists_->Find(entry.Specmaster());
    TSpecFields* fields = kind ? specFields_->Find(kind->KindName()) : nullptr;
    TBaseSpecMasterEntry* record = kind ? kind->FindRecord(entry.PartNo()) : nullptr;
    if (!fields || !record) return false;
    // The editors read the scratch record, not the found record, so it must be copied in before
    // any ValueText call.
    kind->Select(*record);
    std::string text;
    for (int i = 0; i < fields->Fields()->Count(); ++i) {
        const std::string& name = fields->Fields()->Get(i);
        if (!kind->ValueText(name, text) || TrimView(text).empty()) continue;
        list.Add(std::make_unique<TValidEntry>(kind->DisplayName(name), text));
    }
    return list.Count() > 0;
}

void TSpecMasters::GetPatternFiles(const TBaseDAVEntry& entry, TStrings& strings) const {
    strings.Clear();
    // Only MWAnts records carry pattern files; for any other kind, or when nothing matches, the
    // list stays empty.
    if (auto* mw = dynamic_cast<const TMWAnts*>(FindSpecRecord(entry))) strings.Assign(&mw->PatternFiles());
}

// ---------------------------------------------------------------- stored fields

const std::vector<std::pair<std::string, std::vector<std::string>>>& DefaultSpecFields() {
    // Field choices per kind, in the display order GetSpecValues follows. MWAnts leaves out
    // PartNum, ID, Misc and CURRENT, so with these defaults those fields are not shown.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> fields = {
        {"MWAnts",
         {"BegFreq", "Freq", "Flange", "PSI_MAX", "Size_FT", "OldPartNum", "RPE", "ETSI_GAIN", "FCC74", "FCC78",
          "FCC101", "ETSI_CLASS", "Gain_Low", "Gain_Med", "Gain_High", "BW_H", "BW_V", "X_pol", "F_B", "VSWR",
          "Return_Loss"}},
        {"CoaxConn",
         {"Details", "Diametermillimeters", "InContact", "Lengthmillimeters", "MaxFreq", "PartNum", "Weightkg"}},
        {"FlexCoax",
         {"BendMoment",     "BendMomentLbFt",    "BendRadiusInch", "BendRadMM",      "Bendsmin",
          "Bendstypical",   "CapPerft",          "CapPerM",        "CrushKgMM",      "CrushLbInch",
          "Description",    "DiaICID",           "DiaICIDMM",      "DiaICODInch",    "DiaICODMM",
          "DiaJacketInch",  "DiaJacketMM",       "DiaOCIDMM",      "DiaOCIDOInch",   "DiaOCODInch",
          "DiaOCODMM",      "DielectricMaterial", "DielectricType", "Flexibility",    "Impedance",
          "IndPerFt",       "IndPerM",           "InnerConductor", "InsRes",         "JacketColor",
          "JacketDescription", "JacketMaterial", "JacketSpark",    "MaxFreq",        "NECClass",
          "NominalSize",    "OuterConductor",    "PartNum",        "PeakPower",      "Pressurizable",
          "ResInner1000ft", "ResInner1000m",     "ResOuter1000ft", "ResOuter1000m",  "StrengthKg",
          "StrengthLb",     "TestVoltage",       "Velocity",       "VolumeCuFt",     "VolumeCuMM",
          "WeightKg_M",     "WeightLbFt"}},
        {"FlexEW",
         {"AngleAdapters",    "BegFreq",          "BendingToolKit",  "ConnReattachKit", "CrimpingTool",
          "DimOverJacket",    "EndFreq",          "GrndKitFacLug",   "GrndKitFldCOLug", "GrndKitFldSOLug",
          "GroupDelay",       "HangerKits",       "Hdwr10",          "Hdwr34",          "HoistingGrip",
          "MaxFreqRange",     "MaxTwist",         "MinBendwoRebendE", "MinBendwoRebendH", "MinBendwRebendE",
          "MinBendwRebendH",  "PartNum",          "SpliceKit",       "TE11Mode",        "Weight",
          "WRFeedThru"}},
        {"BSA",
         {"Az_BW",         "BegFreq",      "BendMoment",   "Connector",   "Dimensions",   "Downtilt_Deg",
          "El_BW",         "EndFreq",      "FP_Area",      "FtoB",        "Gain_dBd",     "Gain_dBi",
          "Humidity",      "Impedance",    "InputPower",   "Intermodulation", "LightningProtection",
          "OmniMount",     "OmniWindLoad", "PartNum",      "PatFile",     "Polarization", "RadomeColor",
          "RadomeMat",     "RL_VSWR",      "TempRange",    "TiltMount",   "WallMount",    "Weight",
          "WindLoadBack",  "WindLoadFront", "WindLoadLateral", "WindSpeed"}},
        // A kind of an earlier installation; not registered, so it shows nothing.
        {"DishMounts", {}},
    };
    return fields;
}

void SetSpecMastersDesignValues(TSpecMasters& s) {
    s.SetDisplayNullFields(false);
    s.SetUseDisplayName(true);
    // A temporary list is filled and passed to SetSpecFields, which copies its items, so the
    // temporary may go out of scope afterwards.
    TSpecFieldsList stored;
    for (const auto& [kind, fields] : DefaultSpecFields()) {
        TSpecFields* item = stored.Add(kind);
        // Fields are added after Add has already named the item, so each item's remaining_ lists
        // all properties until BringUpToDate runs in Loaded.
        for (const std::string& f : fields) item->Fields()->Add(f);
    }
    s.SetSpecFields(&stored);
}

// Registers the base class, the five kinds, and the list and settings classes. It then creates the
// kind registry so that the five kind class infos are built now.
void RegisterSpecMasterClasses() {
    RegisterClass(TBaseSpecMasterEntry::StaticClass());
    RegisterClass(TMWAnts::StaticClass());
    RegisterClass(TCoaxConnData::StaticClass());
    RegisterClass(TFlexCoaxData::StaticClass());
    RegisterClass(TFlexEW::StaticClass());
    RegisterClass(TBSASpec::StaticClass());
    RegisterClass(TBaseSpecMasterList::StaticClass());
    RegisterClass(TSpecMasterLists::StaticClass());
    RegisterClass(TSpecFields::StaticClass());
    RegisterClass(TSpecFieldsList::StaticClass());
    RegisterClass(TValidEntry::StaticClass());
    RegisterClass(TSpecMasterValidEntries::StaticClass());
    RegisterClass(TSpecMasters::StaticClass());
    TSpecmasterTypeList::Instance();
}

}  // namespace ortello
