// A module that loads but offers neither routine of the main program.
extern "C" int editorTestModuleLoaded() { return 1; }
