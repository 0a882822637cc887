#include "core/WholeFile.h"

#include "core/ErrorReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString randomPart() {
  static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString part;
  for (int i = 0; i < BesideRandomLength; ++i)
    part += QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof chars) - 1)]);
  return part;
}

// A file written beside its target under a fresh hidden name, renamed over
// the target once whole, removed again if it never gets there.
class BesideFile {
 public:
  explicit BesideFile(const QFileInfo& target) {
    const QString prefix = target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QLatin1Char('.'));
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      path_ = prefix + randomPart() + QLatin1String(BesideSuffix);
      // Made new, so the picture gets the mode a new file gets.
      fd_ = ::open(native(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
    if (!placed_) ::unlink(native(path_).constData());
  }

  // All of bytes on disk; false on a failed write.
  bool write(const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      left -= n;
    }
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return synced && closed;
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

// What saves of the same target killed before their rename left beside it.
void removeLeftovers(const QFileInfo& target) {
  const QDir dir = target.absoluteDir();
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names)
    if (isBesideName(name, target.fileName())) ::unlink(native(dir.filePath(name)).constData());
}

}  // namespace

bool isBesideName(const QString& name, const QString& targetName) {
  const QString prefix = QLatin1Char('.') + targetName + QLatin1Char('.');
  const qsizetype suffix = qsizetype(std::strlen(BesideSuffix));
  if (name.size() != prefix.size() + BesideRandomLength + suffix) return false;
  if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(BesideSuffix))) return false;
  for (const QChar c : QStringView(name).mid(prefix.size(), BesideRandomLength))
    if (c.unicode() >= 128 || !c.isLetterOrNumber()) return false;
  return true;
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  if (target.isDir()) raiseError(err::PathFileAccess);
  if (!target.absoluteDir().exists()) raiseError(err::PathNotFound);
  BesideFile beside(target);
  if (!beside.write(bytes)) raiseError(err::FileIo);
  if (!beside.replace(target)) raiseError(err::PathFileAccess);
  removeLeftovers(target);
}
