/*
 * Registers the workspace's classes by name, the property editors of the controller's
 * CurrencyType, DiscountSchedule and TermsGroup, and the undo command classes. It then makes the
 * cut, copy and paste handler list.
 */
#include "workspace/Registration.h"

#include "catalog/CatalogEditors.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/WorkspaceEditors.h"

namespace ortello {

void RegisterWorkspaceClasses() {
    // The static flag makes every call after the first return at once.
    static bool done = false;
    if (done) return;
    done = true;
    for (const TClassInfo* c :
         {&TMultiQuoteController::StaticClass(), &TQuotes::StaticClass(), &TUndoRedoQuoteList::StaticClass(),
          &TUndoRedoList::StaticClass(), &TCustomUndoRedo::StaticClass(), &TCCPContainerList::StaticClass(),
          &TCustomCutCopyPaste::StaticClass(), &TNullCustomCutCopyPaste::StaticClass(),
          &TEditCutCopyPaste::StaticClass(), &TOTListViewCutCopyPaste::StaticClass(),
          &TdxDBGridCutCopyPaste::StaticClass(), &TMultiQuoteSchedulePE::StaticClass(), &TMultiQuoteTermGroupPE::StaticClass()})
        RegisterClass(*c);
    const TClassInfo& controller = TMultiQuoteController::StaticClass();
    RegisterEditor(TypeTCurrencyType(), &controller, "CurrencyType", TCurrencyTypePE::StaticClass());
    RegisterEditor(TypeString(), &controller, "DiscountSchedule", TMultiQuoteSchedulePE::StaticClass());
    RegisterEditor(TypeString(), &controller, "TermsGroup", TMultiQuoteTermGroupPE::StaticClass());
    RegisterUndoRedoCommands();
    // Called for its effect alone; the returned handler list is dropped.
    CCPContainerList();
}

}  // namespace ortello
