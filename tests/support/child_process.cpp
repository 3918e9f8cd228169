/*
 * Runs other programs, or the current test again, as child processes for tests. The blocking calls
 * build an argument list and an environment, start the child with its output going to a temporary
 * file, poll until it ends or its time is up, and return an outcome that can describe itself. The
 * running_program class instead leaves a child in the background with its output discarded, and
 * kills it on destruction if it has not been reaped. Both ways go through the same spawn helper.
 */
#include "support/child_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ostrel_test {

QString child_outcome::describe() const
{
    QString how;
    // The order matters: a child killed for its timeout normally has a signal recorded too, so the
    // timeout is tested before the signal case.
    if (!started)
        how = QStringLiteral("the child did not start");
    else if (timed_out)
        how = QStringLiteral("the child did not end in time and was killed");
    else if (exited)
        how = QStringLiteral("the child exited with status %1").arg(exit_code);
    else
        how = QStringLiteral("the child was ended by signal %1 (%2)")
                  .arg(signal)
                  .arg(QString::fromLocal8Bit(strsignal(signal)));
    return how + QStringLiteral("; its output:\n") + QString::fromLocal8Bit(output);
}

QString child_value(const char* variable)
{
    // A null string means the variable is not set, which callers can tell apart from one set to an
    // empty value.
    if (!qEnvironmentVariableIsSet(variable)) return QString();
    return qEnvironmentVariable(variable, QString(""));
}

namespace {

// Starts the arguments with the environment, SIGXFSZ and SIGPIPE at their default action
// and no signal blocked, both outputs into the descriptor; the process id, or -1 with
// the reason in failure.
pid_t spawn(const std::vector<QByteArray>& arguments, const std::vector<QByteArray>& environment, int output,
            QByteArray* failure)
{
    if (arguments.empty()) return -1;
    std::vector<char*> argv, envp;
    // The pointers borrow the byte arrays' storage, so both vectors must stay unchanged until the
    // spawn call returns. Each list ends with a null pointer, as exec requires.
    for (const QByteArray& a : arguments) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    for (const QByteArray& e : environment) envp.push_back(const_cast<char*>(e.constData()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both outputs share one open file and so one offset, which makes them append after each other
    // instead of overwriting.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    // Ignored signals and the signal mask survive exec, so without these attributes the child
    // would inherit this process's settings.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        // The error number is the return value here; errno is not used.
        if (failure) *failure = QByteArray("posix_spawn: ").append(std::strerror(spawned));
        return -1;
    }
    return child;
}

// Starts the arguments, their output into a temporary file, and waits for the end.
child_outcome spawn_and_wait(const std::vector<QByteArray>& arguments,
                             const std::vector<QByteArray>& environment, int timeout_ms)
{
    child_outcome outcome;
    QTemporaryFile log;
    if (!log.open()) return outcome;
    // On failure the reason lands in the output field, so describe() prints it after saying that
    // the child did not start.
    const pid_t child = spawn(arguments, environment, int(log.handle()), &outcome.output);
    if (child < 0) return outcome;
    outcome.started = true;

    int status = 0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // WNOHANG gives 0 while the child still runs; the loop then sleeps 20 ms, so a timeout can
        // be noticed about that much late.
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) break;
        if (clock.elapsed() > timeout_ms) {
            outcome.timed_out = true;
            kill(child, SIGKILL);
            // Reaps the killed child, leaving no zombie, and fills the status decoded below.
            waitpid(child, &status, 0);
            break;
        }
        usleep(20000);
    }
    if (WIFEXITED(status)) {
        outcome.exited = true;
        outcome.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    // Opening the file by name gives a fresh offset at the start, whereas the shared one stands
    // after the child's writes.
    QFile written(log.fileName());
    if (written.open(QIODevice::ReadOnly)) outcome.output = written.readAll();
    return outcome;
}

// This process's environment, without the variable when one is named.
std::vector<QByteArray> environment_without(const char* variable)
{
    std::vector<QByteArray> environment;
    const size_t name_length = variable ? std::strlen(variable) : 0;
    // The '=' test demands the whole name: for FOO, "FOO=1" is dropped but "FOOBAR=1" stays.
    for (char** e = environ; *e; ++e)
        if (!variable || !(std::strncmp(*e, variable, name_length) == 0 && (*e)[name_length] == '='))
            environment.emplace_back(*e);
    return environment;
}

std::vector<QByteArray> encoded(const QStringList& arguments)
{
    std::vector<QByteArray> argv;
    for (const QString& a : arguments) argv.push_back(QFile::encodeName(a));
    return argv;
}

} // namespace

child_outcome rerun_in_child(const char* variable, const QString& value, int timeout_ms)
{
    QByteArray test = QTest::currentTestFunction();
    // Qt Test takes "function:tag" to select one data row, so the child repeats just the current
    // row.
    if (QTest::currentDataTag()) test += QByteArray(":") + QTest::currentDataTag();
    // The old entry is removed first so that the variable does not appear twice.
    std::vector<QByteArray> environment = environment_without(variable);
    environment.push_back(QByteArray(variable) + '=' + value.toLocal8Bit());
    return spawn_and_wait({QFile::encodeName(QCoreApplication::applicationFilePath()), test}, environment,
                          timeout_ms);
}

child_outcome run_program(const QStringList& arguments, int timeout_ms)
{
    return spawn_and_wait(encoded(arguments), environment_without(nullptr), timeout_ms);
}

running_program::running_program(const QStringList& arguments)
{
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    pid_ = spawn(encoded(arguments), environment_without(nullptr), nowhere, nullptr);
    ::close(nowhere);
}

running_program::~running_program()
{
    // A pid of 0 or -1 would make kill() signal a whole group or more, and a reaped pid may
    // already belong to another process.
    if (pid_ <= 0 || reaped_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
}

bool running_program::running()
{
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    // Noticing the end also reaps the child, so this is recorded to keep later calls and the
    // destructor away from that pid.
    if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

} // namespace ostrel_test
