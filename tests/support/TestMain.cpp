// Main of every unit-test binary. CTest's discovered tests cannot carry a list of
// environment variables, so the defaults are set here, before any test runs; a variable
// already set by the caller wins.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1:strict_string_checks=1";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv) {
    setenv("QD_TEST_DATA", QD_TEST_DATA_DIR, 0);
    setenv("QD_RESOURCES", QD_RESOURCES_DIR, 0);
    // The device's "\windows\" folder of the tests stays inside the build folder.
    setenv("QD_DATA", QD_DATA_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
