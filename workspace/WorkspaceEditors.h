// The pickers of the controller's properties.
#pragma once

#include "catalog/CatalogEditors.h"
#include "salesdata/TermsAndConditions.h"

namespace ortello {

class TMultiQuoteController;

// The schedule picker of a controller: "Default", then its catalog's schedules.
class TMultiQuoteSchedulePE : public TSchedulePropertyEditor {
    ORTELLO_CLASS()
public:
    const TCustomDiscounts* GetSchedules() const override;
    TMultiQuoteController* GetController() const;
};

// The terms picker of a controller: "No Terms", then the controller's terms groups
// in their order (the shared groups when it is edited without a controller).
class TMultiQuoteTermGroupPE : public TTermGroupPE {
    ORTELLO_CLASS()
public:
    void GetValues(const std::function<void(const std::string&)>& proc) override;
};

}  // namespace ortello
