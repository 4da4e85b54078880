// The main of every test program: pins the regional settings and the window
// platform so results do not depend on the machine's locale or display, and
// registers the classes of the layers the program links.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/TestRegistration.h"

extern "C" const char* __lsan_default_suppressions() {
    // Leaks inside system libraries the windows load, not ours.
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libdbus\n";
}

// Test folders without a RegisterLayers.cpp register nothing.
__attribute__((weak)) void ortello::test::RegisterLayers() {}

int main(int argc, char** argv) {
    ::setenv("LC_ALL", "C", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ortello::test::RegisterLayers();
    return RUN_ALL_TESTS();
}
