// A library with one exported function, loaded by name in the tests.
// PLATFORM_TEST_EXPORT, from the build, marks it exported on each target.
extern "C" PLATFORM_TEST_EXPORT int platform_test_answer() { return 42; }
