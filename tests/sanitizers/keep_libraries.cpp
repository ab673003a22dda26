// Preloaded into the sanitizer test runs: libraries the window loads at run
// time (the X and GL client libraries) are kept mapped when they are closed.
// What they still point to at exit is then found reachable, and a leak that
// is reported names the library it comes from, so the suppressions can name
// libraries rather than "<unknown module>".
extern "C" int dlclose(void*) {
    return 0;
}
