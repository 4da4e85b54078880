// Behaviour of the form controls that needs no widget: the search history of the
// combo boxes, the page control's arrow keys, the caption a multi-caption label
// shows, and the frame styles the bordered controls choose from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/Classes.h"

namespace ortello {

enum TFlatStyle { fsFlat, fsBevel, fsCTL3D };
const TTypeInfo* TypeTFlatStyle();

enum TEIBorderStyle { bsFlat, bsCtl3D, bsBevel, bsRaised, bsWin31, bsMSOffice, bsNone };
const TTypeInfo* TypeTEIBorderStyle();

// ---------------------------------------------------------------- combo box history

struct TComboHistory {
    int ItemIndex = -1;
    std::vector<std::string> Items;
};

// The stored comma text: a first element that is a whole number is the item index
// and is removed, the rest are the items. An index above 0 and below the item count
// is selected, otherwise the first item (if any).
TComboHistory ParseComboHistory(std::string_view commaText);
// The item index followed by the items, as comma text.
std::string ComboHistoryText(int itemIndex, const std::vector<std::string>& items);
// A trimmed, non-blank text not yet listed (case ignored) goes to the front and the
// list is cut to depth; an existing text keeps its place. Returns the index of the
// text's item, or -1 for a blank text.
int AddHistoryText(std::vector<std::string>& items, std::string_view text, int depth);

// ---------------------------------------------------------------- page control

// The page the Left (right = false) or Right arrow targets; wraps around at both ends.
// -1 without pages.
int ArrowTargetPage(int current, int count, bool right);

// ---------------------------------------------------------------- multi-caption label

// The caption index clamped to the last line (-1 and below stay as they are).
int ClampActiveCaption(int index, int captionCount);
// The text for an active caption: the component's name for -1, the caption line at
// index otherwise; false (text unchanged) for an invalid index.
bool ActiveCaptionText(std::string_view name, const std::vector<std::string>& captions, int index,
                       std::string& text);

// ---------------------------------------------------------------- string container

// A string list kept on a form: sorted and ignoring duplicates unless told otherwise.
class TStringContainer : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TStringContainer(TComponent* owner = nullptr);
    TStringList* Strings() const { return strings_.get(); }
    void SetStrings(TStringList* v) { strings_->Assign(v); }
    bool Sorted() const { return strings_->Sorted(); }
    void SetSorted(bool v) { strings_->SetSorted(v); }

private:
    std::unique_ptr<TStringList> strings_;
};

// Registers the interface components' core classes (idempotent).
void RegisterUiClasses();

}  // namespace ortello
