// SPDX-License-Identifier: GPL-3.0-or-later
#include "Leftovers.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

// Makes stale traces for tests: the id of a child that has already exited, and file times moved
// into the past.
qint64 goneProcessId() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stdio flushing that the child inherits from the test
  // process.
  if (child == 0) ::_exit(0);
  if (child < 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

bool backdate(const QString& path, int minutes) {
  const std::time_t then = std::time(nullptr) - std::time_t{minutes} * 60;
  const timespec times[2] = {{then, 0}, {then, 0}};
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
