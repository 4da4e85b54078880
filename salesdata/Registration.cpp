/*
 * Registers the terms-and-conditions classes and their two link components, attaches property
 * editors to three TOrtelloTAndC properties, then registers the site price update classes.
 */
#include "salesdata/Registration.h"

#include "salesdata/SitePriceUpdate.h"
#include "salesdata/TermsAndConditions.h"

namespace ortello {

void RegisterSalesDataClasses() {
    // Later calls return here, so each class and editor is registered only once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TOrtelloTAndC::StaticClass());
    RegisterClass(TOrtelloTAndCList::StaticClass());
    RegisterClass(TOrtelloTermsGroup::StaticClass());
    RegisterClass(TOrtelloTermsGroupsList::StaticClass());
    RegisterClass(TOrtelloTerms::StaticClass());
    RegisterClass(TOrtelloTermsGroups::StaticClass());
    RegisterClass(TOrtelloTermsLink::StaticClass());
    RegisterClass(TOrtelloGroupsLink::StaticClass());
    // ReadOnly and Required are shown as No/Yes through TYesNoPE.
    RegisterEditor(TypeBoolean(), &TOrtelloTAndC::StaticClass(), "ReadOnly", TYesNoPE::StaticClass());
    RegisterEditor(TypeBoolean(), &TOrtelloTAndC::StaticClass(), "Required", TYesNoPE::StaticClass());
    RegisterEditor(TypeString(), &TOrtelloTAndC::StaticClass(), "Title", TStringAutoUpdate::StaticClass());
    RegisterSitePriceUpdateClasses();
}

}  // namespace ortello
