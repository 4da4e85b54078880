/*
 * Creates a registered window class by name, shows it modally on a chosen page with only the
 * requested pages visible, and destroys it, hiding the given control meanwhile.
 */
#include "library/RegisteredForms.h"

#include "library/Classes.h"

namespace ortello {

bool TRegisteredForms::ShowPagedForm(std::string_view formName, int page, const TPageSet& visiblePages,
                                     TVisibleControl* control) {
    const TClassInfo* cls = FindClass(formName);
    if (!cls || !cls->CanCreate()) return false;
    std::unique_ptr<TObject> form = cls->Create();
    auto* paged = dynamic_cast<TPagedModalForm*>(form.get());
    if (!paged) return false;
    if (control) control->SetVisible(false);
    try {
        paged->SelectPage(page);
        for (int i = 0; i < paged->PageCount(); ++i)
            paged->SetPageVisible(i, i >= 0 && i < static_cast<int>(visiblePages.size()) &&
                                         visiblePages.test(static_cast<size_t>(i)));
        paged->ShowModal();
    } catch (...) {
        form.reset();
        if (control) control->SetVisible(true);
        throw;
    }
    form.reset();
    if (control) control->SetVisible(true);
    return true;
}

}  // namespace ortello
