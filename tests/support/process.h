#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

/// A program that a probe starts, its output appended to a log file, and stops when done.
class Process {
public:
    /// Starts the program, or ends the probe with status 2 if it cannot.
    Process(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
            const QString& log, const QString& directory = {});
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    qint64 Id() const { return process_.processId(); }
    bool Running();
    bool WaitForEnd(int ms);
    bool EndedWell() const;
    /// The exit status, or -1 if it did not exit by itself.
    int ExitCode() const;
    /// Asks the program to end, and kills it if it has not within 5 s.
    void Stop();

private:
    QProcess process_;
};
