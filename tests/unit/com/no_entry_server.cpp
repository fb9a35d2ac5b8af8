// A library that is no server: it lacks DllGetClassObject.
extern "C" __attribute__((visibility("default"))) int NotAServer() { return 1; }
