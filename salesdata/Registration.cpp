#include "salesdata/Registration.h"

#include "salesdata/SitePriceUpdate.h"

namespace ortello {

void RegisterSalesDataClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSitePriceUpdateClasses();
}

}  // namespace ortello
