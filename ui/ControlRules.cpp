/*
 * Holds the form controls' rules that need no widget. These are the enum type descriptions for the
 * two frame styles, and the combo history's comma-text round trip (ParseComboHistory reads what
 * ComboHistoryText writes). They also cover trimming new history entries and cutting them to
 * depth, page wrapping for the arrow keys, the active-caption lookup and the string container's
 * class registration.
 */
#include "ui/ControlRules.h"

#include "library/SysUtils.h"

namespace ortello {

const TTypeInfo* TypeTFlatStyle() {
    // Built once on first call; the names follow the enum's declaration order, so each value and
    // its name agree.
    static const TTypeInfo* t = MakeEnumType("TFlatStyle", {"fsFlat", "fsBevel", "fsCTL3D"});
    return t;
}

const TTypeInfo* TypeTEIBorderStyle() {
    static const TTypeInfo* t =
        MakeEnumType("TEIBorderStyle", {"bsFlat", "bsCtl3D", "bsBevel", "bsRaised", "bsWin31", "bsMSOffice", "bsNone"});
    return t;
}

TComboHistory ParseComboHistory(std::string_view commaText) {
    TStringList list;
    list.SetCommaText(commaText);
    TComboHistory h;
    h.Items = list.ToVector();
    int64_t index = -1;
    // Only a leading whole number is taken as the index and removed: "3,a,b" gives index 3 and
    // items a and b, while a first item that is not a number stays an item.
    if (!h.Items.empty() && TryStrToInt64(h.Items.front(), index)) h.Items.erase(h.Items.begin());
    const int count = static_cast<int>(h.Items.size());
    // Index 0 and any out-of-range index fall back to item 0, or to -1 with no items; "5,a,b"
    // selects item 0.
    h.ItemIndex = index > 0 && index < count ? static_cast<int>(index) : (count > 0 ? 0 : -1);
    return h;
}

std::string ComboHistoryText(int itemIndex, const std::vector<std::string>& items) {
    TStringList list;
    list.Add(IntToStr(itemIndex));
    for (const std::string& s : items) list.Add(s);
    return list.CommaText();
}

int AddHistoryText(std::vector<std::string>& items, std::string_view text, int depth) {
    const std::string t = Trim(text);
    if (t.empty()) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (SameText(items[i], t)) return static_cast<int>(i);
    items.insert(items.begin(), t);
    while (depth >= 0 && static_cast<int>(items.size()) > depth) items.pop_back();
    return items.empty() ? -1 : 0;
}

int ArrowTargetPage(int current, int count, bool right) {
    if (count <= 0) return -1;
    // With 3 pages, Right from 2 or from -1 goes to 0, and Left from 0 goes to 2.
    if (right) return current + 1 >= count || current < 0 ? 0 : current + 1;
    return current <= 0 || current >= count ? count - 1 : current - 1;
}

// An index of 5 with 3 captions gives 2; with no captions, every index of 0 or more becomes -1.
int ClampActiveCaption(int index, int captionCount) { return index > captionCount - 1 ? captionCount - 1 : index; }

bool ActiveCaptionText(std::string_view name, const std::vector<std::string>& captions, int index, std::string& text) {
    if (index == -1) {
        text.assign(name);
        return true;
    }
    if (index < 0 || index >= static_cast<int>(captions.size())) return false;
    text = captions[static_cast<size_t>(index)];
    return true;
}

const TClassInfo& TStringContainer::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TStringContainer>("TStringContainer", &TComponent::StaticClass())
             .Factory([] { return std::unique_ptr<TObject>(new TStringContainer(nullptr)); })
             .Prop("Strings", TStringList::StaticClass().TypeInfo(), &TStringContainer::Strings,
                   &TStringContainer::SetStrings)
             .Prop("Sorted", TypeBoolean(), &TStringContainer::Sorted, &TStringContainer::SetSorted)
             .Build();
    return info;
}

TStringContainer::TStringContainer(TComponent* owner) : TComponent(owner), strings_(std::make_unique<TStringList>()) {
    strings_->Duplicates = TDuplicates::dupIgnore;
    strings_->SetSorted(true);
}

void RegisterUiClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TStringContainer::StaticClass());
}

}  // namespace ortello
