/*
 * Reports check results; Expect flushes each line at once and adds failures to a shared count,
 * which Fail leaves alone.
 */
#include "checks.h"

#include <cstdio>

namespace {
int failures = 0;
}  // namespace

void Expect(bool ok, const QString& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", qPrintable(what));
    std::fflush(stdout);
    failures += !ok;
}

int Failures() { return failures; }

int Fail(const char* what) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}
