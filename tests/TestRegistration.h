// The one registration fixture of the tests: the test main registers, before
// any test runs, the classes and editors of the layers the test program links.
// A test folder whose programs link a layer defines RegisterLayers() in its
// RegisterLayers.cpp; without one nothing is registered.
#pragma once

namespace ortello::test {

void RegisterLayers();

}  // namespace ortello::test
