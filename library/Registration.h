// The persistence library's classes, stream aliases, INI routines and property
// editors, registered by name. Every program and test that reads files or
// creates objects by class name calls it first; calling it again does nothing.
#pragma once

namespace ortello {

void RegisterLibraryClasses();

}  // namespace ortello
