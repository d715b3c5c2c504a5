// Linked into the test programs of sanitizer builds only. Libraries that
// other libraries load at run time (SDL's video back ends and the GL
// drivers under them) are unloaded before the leak check runs, so the
// memory they keep for the life of the process shows up as leaked from an
// unnamed module that no suppression can name. Keeping every module loaded
// lets the leak check see that memory as still reachable, as it is in a
// program that never unloads them.
extern "C" int dlclose(void*)
{
    return 0;
}
