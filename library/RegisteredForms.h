// Modal windows found by their registered class name: a window class that a
// gui half registers under the name core code asks for, and that implements
// TPagedModalForm, is created, shown and released here.
#pragma once

#include "platform/ModalForms.h"

namespace ortello {

class TRegisteredForms : public TModalFormPort {
public:
    bool ShowPagedForm(std::string_view formName, int page, const TPageSet& visiblePages,
                       TVisibleControl* control) override;
};

}  // namespace ortello
