// Modal windows that core code opens by name without knowing them (the
// discount editor on a page of the caller's choice). The core default has no
// windows; the program installs a port that finds them.
#pragma once

#include <bitset>
#include <memory>
#include <string_view>

namespace ortello {

// Page indexes 0 to 255.
using TPageSet = std::bitset<256>;

// A control that is hidden while a modal window is open.
class TVisibleControl {
public:
    virtual ~TVisibleControl() = default;
    virtual void SetVisible(bool visible) = 0;
};

// A window whose pages can be selected and hidden before it is shown modally.
class TPagedModalForm {
public:
    virtual ~TPagedModalForm() = default;
    virtual int PageCount() const = 0;
    virtual void SelectPage(int page) = 0;
    virtual void SetPageVisible(int page, bool visible) = 0;
    virtual int ShowModal() = 0;
};

class TModalFormPort {
public:
    virtual ~TModalFormPort() = default;
    // Shows the window named formName modally on page `page`, with the pages
    // outside visiblePages hidden and `control` (when given) hidden meanwhile;
    // the window is released before the control shows again. False, with
    // nothing shown, when there is no such window.
    virtual bool ShowPagedForm(std::string_view formName, int page, const TPageSet& visiblePages,
                               TVisibleControl* control);
};

TModalFormPort& ModalForms();
// Installs a port (null restores the default, which has no windows).
void SetModalFormPort(std::unique_ptr<TModalFormPort> port);

}  // namespace ortello
