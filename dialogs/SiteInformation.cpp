#include "dialogs/SiteInformation.h"

#include <algorithm>

#include "catalog/EntryCopy.h"
#include "dataviews/DataLinks.h"
#include "dataviews/Datasets.h"
#include "library/Classes.h"
#include "library/Files.h"
#include "library/Text.h"

namespace ortello {

namespace {

// The sorted list box's order: letter case ignored.
bool Before(const std::string& a, const std::string& b) { return CompareText(a, b) < 0; }

// After a removal the highlight goes one up (or stays at the top) while that item exists.
int AfterRemoval(int removed, int count) {
    const int i = std::max(0, removed - 1);
    return i < count ? i : -1;
}

}  // namespace

void TClipboardFieldLists::Fill(const TStrings& available, const TStrings& selected) {
    available_.clear();
    selected_.clear();
    for (int i = 0; i < selected.Count(); ++i) selected_.push_back(selected[i]);
    for (int i = 0; i < available.Count(); ++i)
        if (selected.IndexOf(available[i]) < 0) InsertAvailable(available[i]);
    availableIndex_ = selectedIndex_ = -1;
}

void TClipboardFieldLists::InsertAvailable(const std::string& name) {
    available_.insert(std::upper_bound(available_.begin(), available_.end(), name, Before), name);
}

void TClipboardFieldLists::MoveRight() {
    if (!Valid(available_, availableIndex_)) return;
    selected_.push_back(available_[static_cast<size_t>(availableIndex_)]);
    available_.erase(available_.begin() + availableIndex_);
    availableIndex_ = AfterRemoval(availableIndex_, static_cast<int>(available_.size()));
}

void TClipboardFieldLists::MoveLeft() {
    if (!Valid(selected_, selectedIndex_)) return;
    InsertAvailable(selected_[static_cast<size_t>(selectedIndex_)]);
    selected_.erase(selected_.begin() + selectedIndex_);
    selectedIndex_ = AfterRemoval(selectedIndex_, static_cast<int>(selected_.size()));
}

void TClipboardFieldLists::MoveAllRight() {
    selected_.insert(selected_.end(), available_.begin(), available_.end());
    available_.clear();
    availableIndex_ = -1;
}

void TClipboardFieldLists::MoveAllLeft() {
    for (const std::string& name : selected_) InsertAvailable(name);
    selected_.clear();
    selectedIndex_ = -1;
}

void TClipboardFieldLists::MoveSelected(int from, int to) {
    if (!Valid(selected_, from) || !Valid(selected_, to) || from == to) return;
    std::string name = std::move(selected_[static_cast<size_t>(from)]);
    selected_.erase(selected_.begin() + from);
    selected_.insert(selected_.begin() + to, std::move(name));
    selectedIndex_ = to;
}

TClipboardFieldLists::TButtons TClipboardFieldLists::Buttons(TBox focused) const {
    TButtons b;
    b.Right = focused == fbAvailable && Valid(available_, availableIndex_);
    b.AllRight = focused == fbAvailable && !available_.empty();
    b.Left = focused == fbSelected && Valid(selected_, selectedIndex_);
    b.AllLeft = focused == fbSelected && !selected_.empty();
    return b;
}

void CommitSiteSetup(TOTDataLink& link, TSiteInfoDataSet& site, TEntryCopyController& copy,
                     const std::vector<std::string>& selected) {
    if (auto* programSite = dynamic_cast<TSiteInfoDataSet*>(link.DataSet())) {
        programSite->CopyFrom(&site);
        programSite->Save();
    }
    if (TEntryCopyController* programCopy = link.EntryCopy()) {
        TStringList names;
        for (const std::string& name : selected) names.Add(name);
        copy.SetSelected(&names);
        programCopy->Assign(&copy);
        // Written now rather than at exit, so a crash does not lose the layout.
        if (const std::string file = programCopy->SettingsFile(); !file.empty()) {
            ForceDirectories(ExtractFilePath(file));
            programCopy->SaveToFile(file);
        }
    }
}

}  // namespace ortello
