// Lets the process end without taking a large catalog apart entry by entry.
#pragma once

namespace ortello {

// From now on a catalog container that is destroyed leaves its nodes and entries
// to the end of the process, which releases their memory in one step, instead of
// freeing a million objects one by one. For a program's main once nothing but
// tearing down is left; components that write files when destroyed still do.
void LeaveCatalogsToProcessEnd();

}  // namespace ortello
