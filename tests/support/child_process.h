// The running test function, data row and all, run again in a child process: for what a
// test cannot see inside its own process, because the process would not survive it (a
// signal that ends the program, a kill in the middle of a save) or because the test
// support changes it (the support ignores SIGXFSZ while it lowers the file size limit).
//
// The child is this test executable started afresh with "<function>:<data tag>" and one
// variable added to its environment, by which the test function knows that it runs as
// the child. It starts as a program started from a shell does: SIGXFSZ and SIGPIPE at
// their default action, whatever this process does with them.
//
//   if (!child_value("OSTREL_MY_CHILD").isNull()) { ...the child's part...; return; }
//   const child_outcome child = rerun_in_child("OSTREL_MY_CHILD", folder.path());
//   QVERIFY2(child.passed(), qPrintable(child.describe()));
#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel_test {

struct child_outcome
{
    bool started = false;
    bool exited = false; // returned from main or called exit
    int exit_code = -1;  // when exited: the number of failed checks
    int signal = 0;      // when it did not exit: the signal that ended it
    bool timed_out = false;
    QByteArray output; // what it wrote to its standard output and error

    // Exited with status 0: every check in the child passed.
    bool passed() const { return started && exited && exit_code == 0; }
    // How it ended, and its output, for a failure message.
    QString describe() const;
};

// Runs the current test function with the current data row in a child with variable
// set to value, and waits for it to end (at most timeout_ms, then it is killed).
child_outcome rerun_in_child(const char* variable, const QString& value, int timeout_ms = 240000);

// Runs a program (the first argument, looked for on the PATH unless it holds a "/")
// with the environment of this process, started the same way, and waits for it to end.
child_outcome run_program(const QStringList& arguments, int timeout_ms = 240000);

// A program started the same way and left running, for a test that looks at the
// process while it runs (its entry in /proc); killed and reaped when this goes. Its
// output is thrown away.
class running_program
{
public:
    explicit running_program(const QStringList& arguments);
    ~running_program();
    running_program(const running_program&) = delete;
    running_program& operator=(const running_program&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // Whether it has not ended yet.
    bool running();

private:
    int pid_ = -1;
    bool reaped_ = false;
};

// The variable's value in this process; null when it is not set (this process is not
// that child).
QString child_value(const char* variable);

} // namespace ostrel_test
