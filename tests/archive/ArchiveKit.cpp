// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveKit.h"

#include "Handles.h"
#include "Payload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <sys/sysmacros.h>

namespace kit {

namespace {

// Builds compressed tar payloads in memory, lays out sample folders and archives on disk, reads a
// folder tree back as a map, and runs the extractor and packer as child processes. A payload from
// makeTar can go to installPayload, which writes it as the archive at exePath; runExtractor hands
// that same path to the extractor, and snapshot shows what it left behind. makeTar gets its bytes
// through the callback here, which appends each block and reports all of it as taken.
la_ssize_t appendTo(archive*, void* client, const void* buf, size_t size) {
  static_cast<QByteArray*>(client)->append(static_cast<const char*>(buf), qsizetype(size));
  return la_ssize_t(size);
}

}  // namespace

// Entries go in by list order with names and links unfiltered, so duplicates and bad paths reach
// the archive. Any compression other than Gzip gives xz.
QByteArray makeTar(const QList<TarEntry>& entries, bsxarc::Compression compression) {
  QByteArray out;
  bsxarc::WriteArchive a(archive_write_new());
  archive_write_set_format_pax_restricted(a.get());
  if (compression == bsxarc::Compression::Gzip)
    archive_write_add_filter_gzip(a.get());
  else
    archive_write_add_filter_xz(a.get());
  // No padding behind the compressed stream: cutting the last bytes cuts the stream itself.
  archive_write_set_bytes_in_last_block(a.get(), 1);
  // The address of out is the client pointer that appendTo casts back, so out must stay alive
  // until the archive is closed.
  archive_write_open(a.get(), &out, nullptr, appendTo, nullptr);
  for (const TarEntry& t : entries) {
    // A fresh entry for each round keeps a link, size or device number from carrying over to the
    // next one.
    bsxarc::Entry e(archive_entry_new());
    archive_entry_set_pathname(e.get(), t.name.constData());
    // A fixed time keeps the tar headers independent of when the test runs.
    archive_entry_set_mtime(e.get(), bsxarc::FixedMtime, 0);
    archive_entry_set_perm(e.get(), t.type == TarEntry::Folder ? 0755 : 0644);
    switch (t.type) {
      case TarEntry::File:
        archive_entry_set_filetype(e.get(), AE_IFREG);
        // The size has to be known before the header is written, because the header records it and
        // the data is cut to it.
        archive_entry_set_size(e.get(), t.data.size());
        break;
      case TarEntry::Folder:
        archive_entry_set_filetype(e.get(), AE_IFDIR);
        break;
      case TarEntry::Symlink:
        archive_entry_set_filetype(e.get(), AE_IFLNK);
        archive_entry_set_symlink(e.get(), t.link.constData());
        break;
      case TarEntry::Hardlink:
        // A hard link is a regular file entry with a link target; size 0 says that no data
        // follows.
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_hardlink(e.get(), t.link.constData());
        archive_entry_set_size(e.get(), 0);
        break;
      case TarEntry::CharDevice:
        archive_entry_set_filetype(e.get(), AE_IFCHR);
        archive_entry_set_rdev(e.get(), makedev(1, 3));
        break;
      case TarEntry::Fifo:
        archive_entry_set_filetype(e.get(), AE_IFIFO);
        break;
    }
    archive_write_header(a.get(), e.get());
    if (t.type == TarEntry::File) archive_write_data(a.get(), t.data.constData(), size_t(t.data.size()));
  }
  // Closing sends the end of the tar and whatever the compressor still holds through appendTo; out
  // is incomplete before this.
  archive_write_close(a.get());
  return out;
}

bsxarc::Bytes toBytes(const QByteArray& a) { return bsxarc::Bytes(a.begin(), a.end()); }
QByteArray fromBytes(const bsxarc::Bytes& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

void makeLibrary(const QString& folder) {
  // The fixed seed gives the same image on each run. Random bytes hardly compress, so the 150000
  // stay about that size in an archive.
  QRandomGenerator rng(42);
  QByteArray image(150000, Qt::Uninitialized);
  for (char& c : image) c = char(rng.bounded(256));
  writeFileBytes(folder + "/GROUPHDR.DBF", "header table");
  writeFileBytes(folder + "/GROUPHDR.BXI", "header index");
  writeFileBytes(folder + "/GROUPDTL.DBF", QByteArray(5000, 'd'));
  writeFileBytes(folder + "/IMAGES/RTIMAGE.BMP", image);
  writeFileBytes(folder + "/PICS/BEARD01.PIC", "beard one");
  writeFileBytes(folder + "/PICS/BEARD39.PIC", "the marker");
  writeFileBytes(folder + "/PICS/ZZTOP.PIC", "sorts after the marker");
  writeFileBytes(folder + "/PICS/EMPTY.PIC", QByteArray());
}

QMap<QString, QByteArray> snapshot(const QString& folder) {
  QMap<QString, QByteArray> out;
  QDir root(folder);
  // Hidden and System bring in dot files, broken links and special files, which a plain listing
  // would leave out.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo fi = it.fileInfo();
    const QString rel = root.relativeFilePath(fi.filePath());
    // Links are tested first because isDir follows them: a link to a folder would otherwise be
    // recorded as a folder.
    if (fi.isSymLink())
      out[rel] = "<link> " + fi.symLinkTarget().toUtf8();
    else if (fi.isDir())
      out[rel] = "<folder>";
    else
      out[rel] = fileBytes(fi.filePath());
  }
  return out;
}

QString exePath(const QString& appDir) { return appDir + "/bsxlib/bsxlib.exe"; }

bool installPayload(const QString& appDir, const QByteArray& payload) {
  // The folder has to exist before the archive is written; mkpath also succeeds when it is already
  // there.
  QDir().mkpath(appDir + "/bsxlib");
  std::string error;
  return bsxarc::writeArchive(toBytes(payload), exePath(appDir).toStdString(), &error);
}

bool installRaw(const QString& appDir, const QByteArray& tail) { return writeFileBytes(exePath(appDir), tail); }

static Run runProcess(const QString& program, const QStringList& args, const QString& workingDir,
                      const QString& orderLog) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removed first so that a value inherited from the test's own environment cannot reach the child
  // when no log was asked for.
  env.remove("BSX_EXTRACT_LOG");
  if (!orderLog.isEmpty()) env.insert("BSX_EXTRACT_LOG", orderLog);
  p.setProcessEnvironment(env);
  if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
  p.start(program, args);
  Run r;
  // Stays false if the program cannot start, runs past 60 seconds or crashes; exitCode means
  // something only when this is true.
  r.finished = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
  r.exitCode = p.exitCode();
  r.stdErr = p.readAllStandardError();
  return r;
}

// The archive path comes last: for appDir "/t" and switches -d -o the arguments are -d -o
// /t/bsxlib/bsxlib.exe.
Run runExtractor(const QString& appDir, const QStringList& switches, const QString& orderLog,
                 const QString& workingDir) {
  // By default from the application folder, as the program starts it.
  return runProcess(BSX_EXTRACTOR, switches + QStringList{exePath(appDir)}, workingDir.isEmpty() ? appDir : workingDir,
                    orderLog);
}

Run runExtractorWith(const QString& program, const QStringList& args, const QString& workingDir) {
  return runProcess(program, args, workingDir, {});
}

Run runPacker(const QStringList& args) { return runProcess(BSX_MKARCHIVE, args, {}, {}); }

}  // namespace kit
