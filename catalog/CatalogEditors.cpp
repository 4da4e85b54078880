/*
 * Implements the catalog's property editors and registers them with the property system. The
 * part-number editor writes the text, then refreshes each edited entry's default part number. The
 * document-list editor normalises a comma list once per distinct text and caches the result for
 * the whole process. It then hands that result to each entry, either as a shared document text or
 * by rewriting the list object. The schedule editor builds its drop-down from the first edited
 * object's schedules, and the part-reference editor shows only two values. RegisterCatalogEditors
 * binds each editor to a property type, an owner class and a property name, once per process.
 */
#include "catalog/CatalogEditors.h"

#include <algorithm>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogEntries.h"

#include <unordered_map>
#include "catalog/Discounts.h"
#include "library/MessagePort.h"

namespace ortello {

const TClassInfo& TPartNoPropertyEditor::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TPartNoPropertyEditor>("TPartNoPropertyEditor", &TStringProperty::StaticClass()).Build();
    return info;
}

// The base setter writes the text to every edited instance first. A DAV entry can then derive its
// default from the part number it now holds, while other part entries take the typed text
// directly.
void TPartNoPropertyEditor::SetValue(std::string_view text) {
    TStringProperty::SetValue(text);
    for (int i = 0; i < InstanceCount(); ++i) {
        TPersistent* obj = nullptr;
        const TPropInfo* prop = nullptr;
        GetInstance(i, obj, prop);
        if (!obj) continue;
        // TBaseDAVEntry derives from TBasePartEntry, so it must be tested first; otherwise the DAV
        // branch would never run.
        if (obj->InheritsFrom(TBaseDAVEntry::StaticClass()))
            static_cast<TBaseDAVEntry*>(obj)->DefaultPartNoFromPartNo();
        else if (obj->InheritsFrom(TBasePartEntry::StaticClass()))
            static_cast<TBasePartEntry*>(obj)->SetDefaultPartNo(text);
    }
}

const TClassInfo& TBaseDAVEntryPropertyEditor::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TBaseDAVEntryPropertyEditor>("TBaseDAVEntryPropertyEditor", &TRTTIPropertyEditor::StaticClass())
             .Build();
    return info;
}

namespace {
// Matches the property name against the four list names, ignoring case, so "ref_info" gives
// dlRefInfo. Any other name returns false and leaves which untouched.
bool DocListOf(std::string_view name, TBaseDAVEntry::TDocList& which) {
    static const std::pair<const char*, TBaseDAVEntry::TDocList> names[] = {
        {"Install_Inst", TBaseDAVEntry::dlInstallInst},
        {"App_Briefs", TBaseDAVEntry::dlAppBriefs},
        {"Instr_Bulletins", TBaseDAVEntry::dlInstrBulletins},
        {"Ref_Info", TBaseDAVEntry::dlRefInfo}};
    for (auto& [n, w] : names)
        if (SameText(n, name)) {
            which = w;
            return true;
        }
    return false;
}
}  // namespace

void TBaseDAVEntryPropertyEditor::SetValue(std::string_view text) {
    // Empty text changes nothing: neither the cache nor any instance is touched.
    if (text.empty()) return;
    // Catalog lines repeat a few lists: each distinct text is normalised once and
    // its result shared by every entry that names it.
    if (text != lastText_) {
        static std::unordered_map<std::string, TText> normalised;
        lastText_.assign(text);
        auto it = normalised.find(lastText_);
        if (it == normalised.end()) {
            TStringList items;
            items.SetCommaText(text);
            for (int i = 0; i < items.Count(); ++i)
                if (ExtractFileExt(items[i]).empty()) items.Put(i, items[i] + ".html");
            // The cache is emptied whole once it reaches 8192 texts, before the new one is added,
            // so it never grows past that size.
            if (normalised.size() >= 8192) normalised.clear();
            it = normalised.emplace(lastText_, TText(items.CommaText())).first;
        }
        lastItems_ = it->second;
    }
    for (int i = 0; i < InstanceCount(); ++i) {
        TPersistent* obj = nullptr;
        const TPropInfo* prop = nullptr;
        GetInstance(i, obj, prop);
        // The property's document list is looked up again only when the property differs from the
        // previous instance's.
        if (prop != lastProp_) {
            lastProp_ = prop;
            lastIsDocList_ = prop && DocListOf(prop->Name, lastDocList_);
        }
        // A DAV entry takes the normalised text as its document field without building a list. Any
        // other instance, or a property that is no document list, gets its TStrings value
        // rewritten from that comma text.
        if (obj && lastIsDocList_ && obj->InheritsFrom(TBaseDAVEntry::StaticClass())) {
            static_cast<TBaseDAVEntry*>(obj)->SetDocumentsText(lastDocList_, lastItems_);
        } else if (auto* list = dynamic_cast<TStrings*>(GetObjValueAt(i))) {
            list->SetCommaText(lastItems_.view());
        }
    }
}

// ---------------------------------------------------------------- schedule chooser

const TClassInfo& TSchedulePropertyEditor::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TSchedulePropertyEditor>("TSchedulePropertyEditor", &TStringProperty::StaticClass()).Build();
    return info;
}

// CompareText sorting makes names that differ only in case neighbours, and std::unique keeps the
// first of each run. The stable sort makes that the earlier schedule's spelling. With no schedules
// the result is just "Default".
std::vector<std::string> ScheduleChoices(const TCustomDiscounts* schedules) {
    std::vector<std::string> names;
    if (schedules)
        for (int i = 0; i < schedules->Count(); ++i) names.push_back(schedules->Item(i)->DisplayName());
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return SameText(a, b); }),
                names.end());
    names.insert(names.begin(), "Default");
    return names;
}

// Only the first edited instance is consulted. An object that is not TLOMNodeData yields null,
// which ScheduleChoices turns into "Default" alone.
const TCustomDiscounts* TSchedulePropertyEditor::GetSchedules() const {
    TPersistent* obj = nullptr;
    const TPropInfo* prop = nullptr;
    GetInstance(0, obj, prop);
    auto* nodeData = dynamic_cast<TLOMNodeData*>(obj);
    return nodeData ? &nodeData->Schedules() : nullptr;
}

// If collecting names throws, the editor's class name is shown and no values are offered.
void TSchedulePropertyEditor::GetValues(const std::function<void(const std::string&)>& proc) {
    std::vector<std::string> names;
    try {
        names = ScheduleChoices(GetSchedules());
    } catch (const std::exception&) {
        ShowMessage(ClassName());
        return;
    }
    for (const std::string& n : names) proc(n);
}

// ---------------------------------------------------------------- currency and part reference

const TClassInfo& TCurrencyTypePE::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCurrencyTypePE>("TCurrencyTypePE", &TExpandedEnumPropertyEditor::StaticClass()).Build();
    return info;
}

const TClassInfo& TPartRefPE::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TPartRefPE>("TPartRefPE", &TExpandedEnumPropertyEditor::StaticClass()).Build();
    return info;
}

void TPartRefPE::GetValues(const std::function<void(const std::string&)>& proc) {
    const TExpandedEnumList& list = ExpandedList();
    // Offers at most the first two expanded values; later values of the enum are not listed.
    for (int i = 0; i < list.Count() && i < 2; ++i) proc(list.ValueFromIndex(i));
}

// The static flag turns repeated calls into no-ops. PartRef is bound with no owner class, while
// the other editors name theirs.
void RegisterCatalogEditors() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEditor(TypeString(), &TBasePartEntry::StaticClass(), "PartNo", TPartNoPropertyEditor::StaticClass());
    for (const char* name : {"Install_Inst", "App_Briefs", "Instr_Bulletins", "Ref_Info"})
        RegisterEditor(TypeTStrings(), &TLOMEntry::StaticClass(), name, TBaseDAVEntryPropertyEditor::StaticClass());
    RegisterEditor(TypeString(), &TLOMNodeData::StaticClass(), "Schedule", TSchedulePropertyEditor::StaticClass());
    RegisterEditor(TypeTCurrencyType(), &TLOMNodeData::StaticClass(), "CurrencyType", TCurrencyTypePE::StaticClass());
    RegisterEditor(TypeTPartRef(), nullptr, "PartRef", TPartRefPE::StaticClass());
}

}  // namespace ortello
