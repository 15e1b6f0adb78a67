/*
 * Runs a child program through one QProcess, with both output streams appended to the same log.
 * The constructor returns only once the program has started; after that the caller can poll it,
 * wait for it or stop it.
 */
#include "process.h"

#include <cstdio>
#include <cstdlib>

Process::Process(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                 const QString& log, const QString& directory) {
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(log, QIODevice::Append);
    process_.setStandardErrorFile(log, QIODevice::Append);
    if (!directory.isEmpty()) process_.setWorkingDirectory(directory);
    process_.start(program, arguments);
    if (!process_.waitForStarted(10000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        std::exit(2);
    }
}

// The wait of 0 ms lets QProcess notice an exit without an event loop.
bool Process::Running() { return !process_.waitForFinished(0) && process_.state() == QProcess::Running; }

// waitForFinished returns false for a process that had already ended, hence the second test.
bool Process::WaitForEnd(int ms) { return process_.waitForFinished(ms) || process_.state() == QProcess::NotRunning; }

bool Process::EndedWell() const { return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0; }

int Process::ExitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }

void Process::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
