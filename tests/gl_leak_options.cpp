// Linked only into sanitizer builds of the test executables that open a GL
// context: Mesa's driver leaves a few allocations behind when it is unloaded
// at exit, which is not ours to fix. Every other sanitizer check stays on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
