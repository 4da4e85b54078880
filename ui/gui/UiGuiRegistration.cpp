/*
 * Registers the interface component classes by name, once per process: the shared interface
 * classes first, then the property edits and the component link.
 */
#include "ui/gui/UiGuiRegistration.h"

#include "ui/ControlRules.h"
#include "ui/gui/ComponentLink.h"
#include "ui/gui/PropertyEdit.h"

namespace ortello {

void RegisterUiGuiClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterUiClasses();
    RegisterClass(TCustomPropertyEdit::StaticClass());
    RegisterClass(TQORPropertyEdit::StaticClass());
    RegisterClass(TComponentLink::StaticClass());
}

}  // namespace ortello
