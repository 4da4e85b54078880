/*
 * Registers the record-set classes, data links and schedule property editors by name and binds two
 * string properties to their schedule editors; only the first call does the work.
 */
#include "dataviews/Registration.h"

#include "dataviews/DataLinks.h"
#include "dataviews/Datasets.h"

namespace ortello {

void RegisterDataviewsClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const TClassInfo* c :
         {&TDataSource::StaticClass(), &TPersistStrings::StaticClass(), &TClipStrings::StaticClass(),
          &TQuoteDataset::StaticClass(), &TLOMDataset::StaticClass(), &TListDataSet::StaticClass(),
          &TAttachPropDataSet::StaticClass(), &TSiteInfoDataSet::StaticClass(), &TOTDataLink::StaticClass(),
          &TLOMDataLink::StaticClass(), &TLinkSchedulePropertyEditor::StaticClass(),
          &TQuoteSchedulePropertyEditor::StaticClass()})
        RegisterClass(*c);
    // A binding is keyed by property type, owning class and property name, so only that property
    // gets the editor.
    RegisterEditor(TypeString(), &TLOMDataLink::StaticClass(), "DefaultSchedule",
                   TLinkSchedulePropertyEditor::StaticClass());
    RegisterEditor(TypeString(), &TQuoteDataset::StaticClass(), "DiscountSchedule",
                   TQuoteSchedulePropertyEditor::StaticClass());
}

}  // namespace ortello
