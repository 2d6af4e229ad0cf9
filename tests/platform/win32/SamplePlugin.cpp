// A small library that the module tests load from the test program's folder.
extern "C" int SamplePluginAnswer() {
    return 42;
}
