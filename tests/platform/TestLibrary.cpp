// A library with one exported function, loaded by name in the tests.
extern "C" __attribute__((visibility("default"))) int platform_test_answer() { return 42; }
