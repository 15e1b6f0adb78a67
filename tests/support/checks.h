#pragma once

#include <QString>

#include <chrono>
#include <thread>

/// Writes "ok: WHAT" or "FAIL: WHAT" on its own line and counts the failures.
void Expect(bool ok, const QString& what);

/// How many of the expectations so far failed.
int Failures();

/// Writes "FAIL: WHAT" to stderr, for a check that cannot go on; returns the exit status 1.
int Fail(const char* what);

/// Asks `ready` every `step` until it says yes, for at most `limit`; says whether it did.
template <class Predicate>
bool WaitFor(Predicate ready, std::chrono::milliseconds limit,
             std::chrono::microseconds step = std::chrono::milliseconds(50)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}
