// Linked into every executable of a sanitizer build. The sanitizers read these before main, and
// the environment's ASAN_OPTIONS / UBSAN_OPTIONS / LSAN_OPTIONS still override them.
//
// Every report ends the process with its own exit status, so that neither a caller nor a script
// can take a report for an ordinary failure (the scenario runner exits 1 on a bad scenario, which
// is also UBSan's own default). UBSan stops at its first report: a program that carries on past
// undefined behaviour proves nothing afterwards. The three sanitizers share one exit status
// because they share the flag: whichever is parsed last would win.

// The build defines BUBBLETEA_SANITIZER_EXIT_STATUS (CMakeLists.txt), which scripts/test.sh and
// the probe's test also read.
#define BUBBLETEA_STRINGIFY_(x) #x
#define BUBBLETEA_STRINGIFY(x) BUBBLETEA_STRINGIFY_(x)
#define BUBBLETEA_EXIT_OPTION "exitcode=" BUBBLETEA_STRINGIFY(BUBBLETEA_SANITIZER_EXIT_STATUS)

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=0:" BUBBLETEA_EXIT_OPTION;
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:" BUBBLETEA_EXIT_OPTION;
}

const char* __lsan_default_options() {
    return BUBBLETEA_EXIT_OPTION;
}

}  // extern "C"
