// The workspace's classes by name, the editors of the controller's properties,
// the undo command classes and the cut, copy and paste handlers. Needs the
// catalog's and the record sets' registrations first; calling it again does nothing.
#pragma once

namespace ortello {

void RegisterWorkspaceClasses();

}  // namespace ortello
