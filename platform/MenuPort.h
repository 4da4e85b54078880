// A menu as the core fills it: items with a caption, a hint and an action.
// The window program implements it over a real menu; tests and the
// command-line companion use the in-memory one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ortello {

// One item a menu port made. Destroying the handle removes the item; a handle
// that outlives its menu does nothing.
class TMenuItemPort {
public:
    virtual ~TMenuItemPort() = default;
    virtual std::string Caption() const = 0;
    virtual std::string Hint() const = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

class TMenuPort {
public:
    virtual ~TMenuPort() = default;
    // A new item after the existing ones, enabled and visible; action runs
    // when the user chooses it.
    virtual std::unique_ptr<TMenuItemPort> AddItem(const std::string& caption, const std::string& hint,
                                                   std::function<void()> action) = 0;
};

class TMemoryMenu : public TMenuPort {
public:
    struct Item {
        std::string Caption, Hint;
        std::function<void()> Action;
        bool Enabled = true, Visible = true;
    };

    TMemoryMenu();
    ~TMemoryMenu() override;
    std::unique_ptr<TMenuItemPort> AddItem(const std::string& caption, const std::string& hint,
                                           std::function<void()> action) override;

    // The live items, in menu order.
    int Count() const;
    const Item& Items(int i) const;
    // Runs item i's action as a user's choice would (nothing when disabled or hidden).
    void Click(int i);

private:
    struct State;
    class Handle;
    std::shared_ptr<State> state_;
};

}  // namespace ortello
