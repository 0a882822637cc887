// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BSXModule.h"

#include "app/AppFolder.h"
#include "app/ChildOptions.h"
#include "app/CommandLine.h"
#include "app/ModuleState.h"
#include "app/Music.h"
#include "app/Sounds.h"
#include "app/StartupTiming.h"
#include "app/Translations.h"
#include "compose/frmBSXMain.h"
#include "core/ErrorReport.h"
#include "core/Platform.h"
#include "core/ProgramTitle.h"
#include "core/QtPlatform.h"
#include "core/SharedSynth.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace BSXModule {

namespace detail {
State& state() {
  static State s;
  return s;
}
}  // namespace detail

using detail::state;

namespace {
// glibc's own starting threshold for blocks of their own mapping.
constexpr int HeapLargeBlockBytes = 128 * 1024;
// Free space kept at the heap's top: less, and a window opened and closed
// gives pages back and faults them in again each time.
constexpr int HeapTopKeptBytes = 512 * 1024;
// How often the holes freed inside the heap go back to the system.
constexpr int HeapTrimSeconds = 10;
}  // namespace

void setEngineStartHook(std::function<xb::Engine*()> hook) { state().engineStartHook = std::move(hook); }
void setFirstWindowHook(std::function<void()> hook) { state().firstWindowHook = std::move(hook); }

void installErrorLog() { setErrorLogWriter(&subLogError); }

namespace {

QString workingFolder() { return withSlash(QDir::currentPath()); }

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

// Held while one start unpacks the library, so that a second start at the
// same moment waits instead of running the archive a second time. An flock is
// let go by the system however its holder ends.
class UnpackLock {
 public:
  explicit UnpackLock(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644)) {
    if (fd_ < 0) raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NotOpened).arg(path));
  }
  UnpackLock(const UnpackLock&) = delete;
  UnpackLock& operator=(const UnpackLock&) = delete;
  ~UnpackLock() { ::close(fd_); }

  void acquire() {
    const QDateTime started = platform().now();
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR)
        raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::UnpackLockNotTaken));
      if (started.secsTo(platform().now()) >= UnpackLockWaitSeconds)
        raiseError(err::PathFileAccess, ErrorText(err::Detail::UnpackLockTimedOut).arg(UnpackLockWaitSeconds));
      platform().pause(50);
    }
  }

 private:
  int fd_;
};

QString lastLine(const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (auto it = lines.crbegin(); it != lines.crend(); ++it)
    if (!it->trimmed().isEmpty()) return it->trimmed();
  return {};
}

// Why an archive program that ended before its marker appeared unpacked nothing.
ErrorText extractorFailure(Platform::Process& extractor) {
  const QString line = lastLine(extractor.errorOutput());
  if (!line.isEmpty()) return line;
  if (extractor.exitCode() < 0) return ErrorText(err::Detail::ExtractorCrashed);
  return ErrorText(err::Detail::ExtractorExitCode).arg(extractor.exitCode());
}

[[noreturn]] void extractorNotStarted(const QString& archive, const QString& program) {
  raiseError(err::FileNotFound, ErrorText(err::Detail::ExtractorNotStarted).arg(archive, program));
}

[[noreturn]] void notUnpacked(Platform::Process& extractor) {
  raiseError(err::FileNotFound, ErrorText(err::Detail::NotUnpacked).arg(extractorFailure(extractor)));
}

void waitForMarker(Platform::Process& extractor, const QString& work) {
  const QString marker = QStringLiteral("bsxlib/pics/beard39.pic");
  const QDateTime started = platform().now();
  while (!isFile(resolvePath(work, marker))) {
    // The marker comes last, so a program that has ended without it will not write it.
    if (extractor.finished() && !isFile(resolvePath(work, marker))) notUnpacked(extractor);
    if (started.secsTo(platform().now()) >= UnpackTimeLimitSeconds)
      raiseError(err::FileNotFound,
                 ErrorText(err::Detail::MarkerTimedOut).arg(resolvePath(work, marker), UnpackTimeLimitSeconds));
    platform().pause(50);
  }
}

// The library ships as an archive below the working folder that the installed
// extractor unpacks beside it; once unpacked it is renamed so later starts skip it.
void subUnpackLibrary() {
  const QString work = workingFolder();
  const auto archivePath = [&] { return resolvePath(work, QStringLiteral("bsxlib/bsxlib.exe")); };
  if (!isFile(archivePath())) return;

  UnpackLock lock(work + QStringLiteral(".bsxlib.lock"));
  lock.acquire();
  // A start that held the lock before us has unpacked the library meanwhile.
  const QString archive = archivePath();
  if (!isFile(archive)) return;

  const QString& program = state().extractorProgram;
  const auto extractor =
      program.isEmpty() ? nullptr
                        : platform().startProcess(program, {QStringLiteral("-d"), QStringLiteral("-o"), archive}, work);
  if (!extractor) extractorNotStarted(archive, program);
  waitForMarker(*extractor, work);

  // Give the archive time to finish writing the files after the marker.
  const QDateTime markerSeen = platform().now();
  while (markerSeen.msecsTo(platform().now()) < 3000) platform().pause(50);

  const QString done = QFileInfo(archive).absolutePath() + QStringLiteral("/bsxlib.xxx");
  if (QFileInfo::exists(done)) QFile::remove(done);
  if (!QFile::rename(archive, done))
    raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NotRenamedDot).arg(archive));
}

}  // namespace

void unpackArchive(const QString& program, const QString& archive, const QString& folder) {
  const auto extractor =
      platform().startProcess(program, {QStringLiteral("-d"), QStringLiteral("-o"), archive, folder}, folder);
  if (!extractor) extractorNotStarted(archive, program);
  const QDateTime started = platform().now();
  while (!extractor->finished()) {
    if (started.secsTo(platform().now()) >= UnpackTimeLimitSeconds)
      raiseError(err::FileNotFound, ErrorText(err::Detail::UnpackTimedOut).arg(UnpackTimeLimitSeconds));
    platform().pause(20);
  }
  if (extractor->exitCode() != 0) notUnpacked(*extractor);
}

namespace {

bool anyWindowVisible() {
  const auto windows = QApplication::topLevelWidgets();
  for (const QWidget* w : windows)
    if (w->isVisible()) return true;
  return false;
}

}  // namespace

bool startUp() {
  installErrorLog();
  if (!guardNoLog("BSXModule.Main()", [] { subUnpackLibrary(); })) return false;

  auto& s = state();
  xb::Engine* started = nullptr;
  if (!guardNoLog("BSXModule.Main()", [&] { started = s.engineStartHook ? s.engineStartHook() : xb::d4init(); }))
    return false;
  if (started == nullptr) {
    subReportErrorNoLog(QString::number(err::EngineStart), ErrorText::ofCode(err::EngineStart),
                        QStringLiteral("BSXModule: Main()"));
    return false;
  }
  setEngine(started);

  if (fncSetPathInfo() != 0) {
    stopEngine();
    return false;
  }

  const short rc = fncOpenDBMS();
  if (rc != 0) {
    stopEngine();
    subReportErrorNoLog(
        QString::number(rc),
        QCoreApplication::translate("BSXModule", "An error occurred trying to open the default database."),
        QStringLiteral("BSXModule.Main()"));
    return false;
  }
  return true;
}

bool Main() {
  if (!startUp()) return false;
  auto& s = state();
  // Loaded while the first window comes up, so its tune starts at once; not
  // before, for a start that fails.
  if (s.musicStart) s.musicStart();
  const bool shown = guardNoLog("BSXModule.Main()", [&] {
    if (s.firstWindowHook)
      s.firstWindowHook();
    else
      subShowFirstWindow();
  });
  if (!shown) subCloseDBMS();
  return shown;
}

int eventLoop() {
  // Qt would end the program whenever no window it counts is visible, and it
  // counts no window over the hidden main window: the Library Manager's
  // messages closing ended the program that way.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  const QPointer<frmBSXMain> form = frmBSXMain::instance();
  if (!form) return 1;
  // The main window is deleted once it has unloaded (File > Exit, its close box).
  const QMetaObject::Connection ending =
      QObject::connect(form, &QObject::destroyed, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
  const int rc = QApplication::exec();
  QObject::disconnect(ending);
  return rc;
}

namespace {

QStringList argumentList(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// The application folder becomes the working folder: the folder rules of
// start-up are those of a program started inside it.
void enter(const QString& folder) {
  if (!QDir::setCurrent(folder)) raiseErrorAbout(err::PathFileAccess, ErrorText(err::Detail::NotEntered).arg(folder));
}

bool enterApplicationFolder(const std::optional<QString>& explicitFolder, const app::appfolder::Surroundings& where) {
  return guardNoLog("BSXModule.Main()", [&] { enter(app::appfolder::locate(explicitFolder, where)); });
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Help, the version and a usage error, told in the user's language without
// a screen: Qt's own options are skipped, as the screen's application object
// would take them. Nothing when the program is to run.
std::optional<int> endAtOnce(int& argc, char** argv) {
  if (!app::cmdline::parse(app::cmdline::withoutQtOptions(argumentList(argc, argv))).exitCode) return std::nullopt;
  const QCoreApplication app(argc, argv);
  const Translations translations(QLocale(), installedTranslations());
  const app::cmdline::Parsed parsed = app::cmdline::parse(app::cmdline::withoutQtOptions(argumentList(argc, argv)));
  std::fputs(qPrintable(parsed.out), stdout);
  std::fputs(qPrintable(parsed.err), stderr);
  return parsed.exitCode;
}

}  // namespace

int run(int argc, char** argv) {
  startupTiming().markEntry();
  if (const std::optional<int> rc = endAtOnce(argc, argv)) return *rc;
  // A thumbnail is made without a screen, wherever a file manager runs it.
  if (app::cmdline::parse(app::cmdline::withoutQtOptions(argumentList(argc, argv))).options.thumbnail)
    qputenv("QT_QPA_PLATFORM", "offscreen");

  // Qt takes its own options (-reverse, -platform, -style) out of argv.
  QApplication app(argc, argv);
  limitHeaps();
  QApplication::setApplicationName(kProgramTitle);
  QApplication::setApplicationVersion(QStringLiteral(BSX_VERSION));
  QApplication::setDesktopFileName(QStringLiteral(BSX_APP_ID));
  const Translations translations(QLocale(), installedTranslations());
  const app::cmdline::Parsed parsed = app::cmdline::parse(argumentList(argc, argv));
  if (parsed.exitCode) {
    std::fputs(qPrintable(parsed.out), stdout);
    std::fputs(qPrintable(parsed.err), stderr);
    return *parsed.exitCode;
  }
  const app::cmdline::Options& options = parsed.options;
  QtPlatform real(qEnvironmentVariableIntValue("BSX_MESSAGES_TO_STDERR") == 1 || options.thumbnail);
  setPlatform(&real);
  const app::appfolder::Surroundings where = app::appfolder::Surroundings::ofProcess();
  setExtractorProgram(where.installedExtractor);

  // Paths on the command line are relative to where the program was started.
  std::optional<app::cmdline::Thumbnail> thumbnail = options.thumbnail;
  if (thumbnail) {
    thumbnail->input = absolute(thumbnail->input);
    thumbnail->output = absolute(thumbnail->output);
  }
  if (!thumbnail) {
    auto synth = std::make_shared<SharedSynth>();
    const UserSettings settings;
    real.setMusicSynth(synth);
    installMusicSwitch(synth, settings);
    installCrayonBoxSwitch(settings, options.childLock);
    installSoundSwitch(synth, settings);
    state().musicStart = [synth, settings] {
      tellWhatIsPlayed(*synth, folders().data);
      startMusic(*synth, settings);
      startSounds(*synth, settings);
    };
  }
  if (options.picture) setStartUpPicture(absolute(*options.picture));
  setStartUpChildLock(options.childLock);

  int rc = 1;
  if (thumbnail) {
    // Held until the tables are closed: it may be a temporary folder.
    std::optional<app::appfolder::ReadingFolder> reading;
    if (guardNoLog("BSXModule.Main()", [&] {
          reading.emplace(options.appFolder, where);
          enter(reading->folder());
        }))
      rc = fncMakeThumbnail(thumbnail->input, thumbnail->output, thumbnail->size) ? 0 : 1;
    if (engine()) subCloseDBMS();
  } else if (enterApplicationFolder(options.appFolder, where) && Main() && anyWindowVisible()) {
    rc = eventLoop();
  }
  // The main window closes the tables when it unloads; this covers a run that ended otherwise.
  if (engine()) subCloseDBMS();
  setPlatform(nullptr);
  return rc;
}

void limitHeaps() {
  // A heap for every thread that ever allocated (the soundfont's loader, the
  // audio, the gallery's pool) would keep each one's freed pages: two are
  // plenty. A print, a gallery or an instrument let go leaves megabytes free
  // inside them that glibc keeps until it is asked.
  mallopt(M_ARENA_MAX, 2);
  // Fixed: left to glibc, each large block freed raises both, up to 32 MB,
  // and later pictures and samples are then carved out of the heap, where
  // their space stays when they go.
  mallopt(M_MMAP_THRESHOLD, HeapLargeBlockBytes);
  mallopt(M_TRIM_THRESHOLD, HeapTopKeptBytes);
  // No pixmap cache. The style names each bevel and arrow it keeps there
  // after the window's palette, which is new in every window opened, and
  // Qt 6.4's cache keeps every name it ever dropped a pixmap for: about 5 MB
  // an hour of use, never returned. A cache that keeps nothing drops no
  // names; the style then paints our few small controls afresh.
  QPixmapCache::setCacheLimit(0);
  auto* trim = new QTimer(qApp);
  QObject::connect(trim, &QTimer::timeout, [] { malloc_trim(0); });
  trim->start(HeapTrimSeconds * 1000);
}

void setStartUpPicture(const QString& path) { state().startUpPicture = path; }
const QString& startUpPicture() { return state().startUpPicture; }
void setExtractorProgram(const QString& path) { state().extractorProgram = path; }
const QString& extractorProgram() { return state().extractorProgram; }
void setStartUpChildLock(bool on) { state().startUpChildLock = on; }
bool startUpChildLock() { return state().startUpChildLock; }

}  // namespace BSXModule
