// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WholeFile.h"

#include "core/ErrorReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The limit of 128 keeps out letters and digits of other scripts, which isLetterOrNumber accepts.
bool isAsciiAlnum(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

bool allOf(QStringView part, bool (*test)(QChar)) {
  // An empty part fails, so a name lacking its process id or its ending does not match.
  if (part.isEmpty()) return false;
  for (const QChar c : part)
    if (!test(c)) return false;
  return true;
}

bool processGone(QStringView digits) {
  // pendingStem writes ids without leading zeros, so "0123" is not one of its names.
  if (digits.startsWith(QLatin1Char('0'))) return false;
  bool ok = false;
  const qlonglong pid = digits.toLongLong(&ok);
  // Zero and negative ids would make kill address process groups. The cast refuses numbers too
  // large for pid_t: with 32 bits, 4294967298 would wrap to 2.
  if (!ok || pid <= 1 || pid != static_cast<pid_t>(pid)) return false;
  // EPERM means it is there, under another user.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A file written beside its target under a fresh hidden name, renamed over
// the target once whole, removed again if it never gets there.
class BesideFile {
 public:
  explicit BesideFile(const QFileInfo& target) {
    // Shared by all saves of the process, so two at once, even in different threads, take
    // different numbers.
    static std::atomic<unsigned> counter{0};
    const QString stem = target.absoluteDir().filePath(pendingStem());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = stem + QString::number(++counter);
      // Made new, so the picture gets the mode a new file gets.
      fd_ = ::open(native(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      // Only a taken name is worth another number; any other failure would meet the next name too.
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) raiseError(err::PathFileAccess);
    // A file replaced keeps its mode.
    struct stat st {};
    if (::stat(native(target.absoluteFilePath()).constData(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
  }
  BesideFile(const BesideFile&) = delete;
  BesideFile& operator=(const BesideFile&) = delete;
  ~BesideFile() {
    if (fd_ >= 0) ::close(fd_);
    // Also runs when an error is thrown after construction, so a failed save leaves no hidden
    // file.
    if (!placed_) ::unlink(native(path_).constData());
  }

  // All of bytes on disk; false on a failed write.
  bool write(const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
      // May take fewer bytes than asked: after 60 of 100, p moves on by 60 and left is 40.
      const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      left -= n;
    }
    // Must come before the rename, or a crash could leave the target's name on data not yet on
    // disk.
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    // Keeps the destructor from closing this number again, which another open may have been given
    // by then.
    fd_ = -1;
    return synced && closed;
  }

  // Into place only where nothing is; errno EEXIST when something was.
  bool placeNew(const QFileInfo& target) {
    const QByteArray from = native(path_);
    const QByteArray to = native(target.absoluteFilePath());
    placed_ = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
    if (placed_ || (errno != EINVAL && errno != ENOSYS)) return placed_;
    // A file system without that rename: a second name never replaces either.
    if (::link(from.constData(), to.constData()) != 0) return false;
    ::unlink(from.constData());
    // The bytes now live under the target's name alone, so the destructor has nothing to remove.
    placed_ = true;
    return true;
  }

  bool replace(const QFileInfo& target) {
    placed_ = ::rename(native(path_).constData(), native(target.absoluteFilePath()).constData()) == 0;
    return placed_;
  }

 private:
  QString path_;
  int fd_ = -1;
  bool placed_ = false;
};

// "." + target + "." + six letters or digits + ".bsxtmp", as saves of earlier versions named it.
bool isOldBesideName(const QString& name) {
  static const QLatin1String suffix(".bsxtmp");
  // Where the six characters start: ".a.AbC123.bsxtmp" has 16, and 16 - 7 - 6 = 3. A smaller
  // result leaves no target name between the dots, and is refused before name is indexed.
  const qsizetype random = name.size() - suffix.size() - 6;
  return name.startsWith(QLatin1Char('.')) && name.endsWith(suffix) && random >= 3 &&
         name[random - 1] == QLatin1Char('.') && allOf(QStringView(name).mid(random, 6), isAsciiAlnum);
}

}  // namespace

// Process 4321 without a prefix gets ".bsxtmp.4321.", which BesideFile ends with its counter.
QString pendingStem(const QString& prefix) {
  return prefix + QLatin1String(PendingMark) + QString::number(::getpid()) + QLatin1Char('.');
}

bool isPendingOfGoneProcess(const QString& name, const QString& prefix) {
  const QString start = prefix + QLatin1String(PendingMark);
  if (!name.startsWith(start)) return false;
  const QStringView rest = QStringView(name).mid(start.size());
  const qsizetype dot = rest.indexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  // The process is asked about last, once both parts have the right form.
  return allOf(rest.mid(dot + 1), isAsciiAlnum) && allOf(rest.left(dot), [](QChar c) { return c.isDigit(); }) &&
         processGone(rest.left(dot));
}

bool isStale(const QFileInfo& entry) {
  // A time in the future gives a negative age, which is not stale.
  return entry.lastModified().secsTo(QDateTime::currentDateTime()) > qint64(LeftoverMinutes) * 60;
}

bool isLeftoverFile(const QString& folder, const QString& name) {
  const bool pending = isPendingOfGoneProcess(name);
  if (!pending && !isOldBesideName(name)) return false;
  const QFileInfo entry(QDir(folder).filePath(name));
  // isFile follows links, so a link to a file has to be ruled out separately.
  if (!entry.isFile() || entry.isSymLink()) return false;
  // A gone process cannot still be writing, so its file needs no waiting time.
  return pending || isStale(entry);
}

void clearLeftovers(const QString& folder) {
  const QDir dir(folder);
  // Hidden is needed because pending names start with a dot.
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names)
    if (isLeftoverFile(folder, name)) ::unlink(native(dir.filePath(name)).constData());
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  if (target.isDir()) raiseError(err::PathFileAccess);
  if (!target.absoluteDir().exists()) raiseError(err::PathNotFound);
  // From here on a throw destroys beside, which removes the hidden file; the target is untouched
  // until replace.
  BesideFile beside(target);
  if (!beside.write(bytes)) raiseError(err::FileIo);
  if (!beside.replace(target)) raiseError(err::PathFileAccess);
  // Other saves still running in this process keep their files, since their names carry a living
  // process id.
  clearLeftovers(target.absolutePath());
}

bool writeNewWholeFile(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  // exists follows links and misses one whose target is gone; isSymLink catches it.
  if (target.exists() || target.isSymLink()) return false;
  if (!target.absoluteDir().exists()) raiseError(err::PathNotFound);
  BesideFile beside(target);
  if (!beside.write(bytes)) raiseError(err::FileIo);
  if (!beside.placeNew(target)) {
    // Read before beside is destroyed, as its unlink could change errno.
    if (errno == EEXIST) return false;
    raiseError(err::PathFileAccess);
  }
  clearLeftovers(target.absolutePath());
  return true;
}
