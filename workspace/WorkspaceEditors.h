// The pickers of the controller's properties.
#pragma once

#include "catalog/CatalogEditors.h"

namespace ortello {

class TMultiQuoteController;

// The schedule picker of a controller: "Default", then its catalog's schedules.
class TMultiQuoteSchedulePE : public TSchedulePropertyEditor {
    ORTELLO_CLASS()
public:
    const TCustomDiscounts* GetSchedules() const override;
    TMultiQuoteController* GetController() const;
};

// The terms picker: "No Terms", then the controller's terms groups in their order.
class TTermGroupPE : public TStringProperty {
    ORTELLO_CLASS()
public:
    unsigned GetAttributes() override { return eaValueList | eaReadOnly; }
    void GetValues(const std::function<void(const std::string&)>& proc) override;
};

}  // namespace ortello
