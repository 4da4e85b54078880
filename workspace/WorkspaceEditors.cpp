/*
 * Registers class info for the controller's two property pickers and fills them through the
 * controller being edited, which is taken as the first edited component. The schedule picker reads
 * its schedules from the controller's DAV. The terms picker lists the controller's terms choices,
 * or falls back to the base picker when the component is not a controller.
 */
#include "workspace/WorkspaceEditors.h"

#include "catalog/CatalogDatabase.h"
#include "workspace/MultiQuoteController.h"

namespace ortello {

const TClassInfo& TMultiQuoteSchedulePE::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TMultiQuoteSchedulePE>("TMultiQuoteSchedulePE", &TSchedulePropertyEditor::StaticClass()).Build();
    return info;
}

TMultiQuoteController* TMultiQuoteSchedulePE::GetController() const {
    return dynamic_cast<TMultiQuoteController*>(GetComponent(0));
}

const TCustomDiscounts* TMultiQuoteSchedulePE::GetSchedules() const {
    const TMultiQuoteController* c = GetController();
    // Null when the component is not a controller or it has no DAV.
    return c && c->DAV() ? &c->DAV()->Schedules() : nullptr;
}

const TClassInfo& TMultiQuoteTermGroupPE::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TMultiQuoteTermGroupPE>("TMultiQuoteTermGroupPE", &TTermGroupPE::StaticClass()).Build();
    return info;
}

void TMultiQuoteTermGroupPE::GetValues(const std::function<void(const std::string&)>& proc) {
    if (const auto* c = dynamic_cast<TMultiQuoteController*>(GetComponent(0))) {
        for (const std::string& name : c->TermsChoices()) proc(name);
    } else {
        TTermGroupPE::GetValues(proc);
    }
}

}  // namespace ortello
