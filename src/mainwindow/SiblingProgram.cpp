#include "mainwindow/SiblingProgram.h"

#include <QProcess>
#include <csignal>
#include <sys/types.h>

namespace pulsaro {

TSiblingProgram::TResult TSiblingProgram::Start(const QString& path) {
    if (Running()) return AlreadyRunning;
    if (path.isEmpty()) return NoPath;
    qint64 pid = 0;
    if (!QProcess::startDetached(path, {"/NoSplash"}, QString(), &pid)) return CouldNotStart;
    Pid = pid;
    return Started;
}

bool TSiblingProgram::Running() const {
    // A detached program is not our child: it never stays behind as a zombie of ours.
    return Pid > 0 && ::kill(static_cast<pid_t>(Pid), 0) == 0;
}

} // namespace pulsaro
