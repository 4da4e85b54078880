// The setup dialog without its widgets: the two clipboard field lists with their
// moves and button states, and what "OK" hands back to the program.
#pragma once

#include <string>
#include <vector>

namespace ortello {

class TEntryCopyController;
class TOTDataLink;
class TSiteInfoDataSet;
class TStrings;

class TClipboardFieldLists {
public:
    enum TBox { fbNone, fbAvailable, fbSelected };

    // "Available Fields:" gets every available name that is not selected (letter
    // case ignored), sorted; "Selected Fields:" gets the selected names in order.
    void Fill(const TStrings& available, const TStrings& selected);

    const std::vector<std::string>& Available() const { return available_; }
    const std::vector<std::string>& Selected() const { return selected_; }
    // The highlighted item of each box, or -1.
    int AvailableIndex() const { return availableIndex_; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetAvailableIndex(int i) { availableIndex_ = Valid(available_, i) ? i : -1; }
    void SetSelectedIndex(int i) { selectedIndex_ = Valid(selected_, i) ? i : -1; }

    // A box is enabled exactly when it holds items.
    bool AvailableEnabled() const { return !available_.empty(); }
    bool SelectedEnabled() const { return !selected_.empty(); }

    // ">": the highlighted available name to the end of the selected ones.
    void MoveRight();
    // "<": the highlighted selected name back among the available ones.
    void MoveLeft();
    // ">>" and "<<": every name across, in the order shown.
    void MoveAllRight();
    void MoveAllLeft();
    // Dragging within "Selected Fields:"; the moved name stays highlighted.
    void MoveSelected(int from, int to);

    // The buttons follow the box that has the focus: its "all" button while it
    // holds items, its single button while an item is highlighted.
    struct TButtons {
        bool Right = false, AllRight = false, Left = false, AllLeft = false;
        bool operator==(const TButtons&) const = default;
    };
    TButtons Buttons(TBox focused) const;

private:
    static bool Valid(const std::vector<std::string>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()); }
    void InsertAvailable(const std::string& name);

    std::vector<std::string> available_, selected_;
    int availableIndex_ = -1, selectedIndex_ = -1;
};

// "OK": the program's site dataset takes over the dialog's site information and
// writes it at once; the program's copy settings take over the dialog's, with
// selected as the copied fields, and are written to their file. A link without a
// dataset or a controller leaves that half alone.
void CommitSiteSetup(TOTDataLink& link, TSiteInfoDataSet& site, TEntryCopyController& copy,
                     const std::vector<std::string>& selected);

}  // namespace ortello
