// Lets a widget hold a core component without owning it: the link hears when the
// component goes away and tells the widget, which then drops its pointer.
#pragma once

#include <functional>

#include "library/Classes.h"

namespace ortello {

class TComponentLink : public TComponent {
    ORTELLO_CLASS()
public:
    TComponentLink() = default;
    ~TComponentLink() override { Set(nullptr); }

    TComponent* Get() const { return target_; }
    void Set(TComponent* target) {
        if (target == target_) return;
        if (target_) RemoveFreeNotification(target_);
        target_ = target;
        if (target_) FreeNotification(target_);
    }
    // Called after the linked component announced its removal; the link is already empty.
    std::function<void()> OnRemoved;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove && component == target_) {
            target_ = nullptr;
            if (OnRemoved) OnRemoved();
        }
    }

private:
    TComponent* target_ = nullptr;
};

}  // namespace ortello
