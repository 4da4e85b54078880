/*
 * Keeps the in-memory menu's items in one shared State that the menu owns and each item handle
 * sees only through a weak pointer. AddItem appends a shared Item and returns a Handle that reads
 * and writes that same Item. Destroying the handle erases its item while the menu lives, and does
 * nothing once the menu is gone, because the weak pointer no longer locks. Count, Items and Click
 * index the live list in menu order.
 */
#include "platform/MenuPort.h"

#include <algorithm>
#include <stdexcept>

namespace ortello {

struct TMemoryMenu::State {
    std::vector<std::shared_ptr<Item>> items;
};

class TMemoryMenu::Handle : public TMenuItemPort {
public:
    Handle(std::weak_ptr<State> menu, std::shared_ptr<Item> item) : menu_(std::move(menu)), item_(std::move(item)) {}
    ~Handle() override {
        // Erases by pointer identity, so only this handle's item goes, even when another item has
        // the same caption.
        if (auto menu = menu_.lock()) std::erase(menu->items, item_);
    }
    std::string Caption() const override { return item_->Caption; }
    std::string Hint() const override { return item_->Hint; }
    bool Enabled() const override { return item_->Enabled; }
    void SetEnabled(bool enabled) override { item_->Enabled = enabled; }
    bool Visible() const override { return item_->Visible; }
    void SetVisible(bool visible) override { item_->Visible = visible; }

private:
    std::weak_ptr<State> menu_;
    std::shared_ptr<Item> item_;
};

TMemoryMenu::TMemoryMenu() : state_(std::make_shared<State>()) {}
TMemoryMenu::~TMemoryMenu() = default;

std::unique_ptr<TMenuItemPort> TMemoryMenu::AddItem(const std::string& caption, const std::string& hint,
                                                    std::function<void()> action) {
    // Both flags start true, as TMenuPort promises for a new item.
    auto item = std::make_shared<Item>(Item{caption, hint, std::move(action), true, true});
    state_->items.push_back(item);
    return std::make_unique<Handle>(state_, item);
}

int TMemoryMenu::Count() const { return static_cast<int>(state_->items.size()); }

const TMemoryMenu::Item& TMemoryMenu::Items(int i) const {
    if (i < 0 || i >= Count()) throw std::out_of_range("menu item index out of range");
    return *state_->items[static_cast<size_t>(i)];
}

void TMemoryMenu::Click(int i) {
    // Held, so an action that removes its own item stays safe.
    const std::shared_ptr<Item> item = state_->items.at(static_cast<size_t>(i));
    if (item->Enabled && item->Visible && item->Action) item->Action();
}

}  // namespace ortello
