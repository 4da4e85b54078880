/*
 * Gives the in-memory tab row, step menu and scripted paste dialog their behaviour: a click checks
 * the index before raising any event.
 */
#include "workspace/WorkspacePorts.h"

namespace ortello {

void TMemoryTabs::RemoveTab(int index) {
    if (index < 0 || index >= Count()) return;
    // For example, with tab 3 selected, removing tab 1 moves the selection to 2, and removing tab
    // 3 clears it to -1.
    captions_.erase(captions_.begin() + index);
    // A row keeps a selection only while the selected tab stays.
    if (index_ == index)
        index_ = -1;
    else if (index_ > index)
        --index_;
}

void TMemoryTabs::Click(int index) {
    // Clicking the tab already selected raises neither OnChanging nor OnChange.
    if (index < 0 || index >= Count() || index == index_) return;
    if (OnChanging) OnChanging();
    index_ = index;
    if (OnChange) OnChange();
}

bool TMemoryStepMenu::Click(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return false;
    if (OnClick) OnClick(index);
    return true;
}

std::optional<std::string> TScriptedPasteGroups::ChooseGroup(const std::vector<std::string>& groups) {
    // Recorded even when the empty queue cancels.
    Asked.push_back(groups);
    if (Answers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(Answers.front());
    Answers.pop_front();
    return answer;
}

}  // namespace ortello
