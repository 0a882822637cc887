// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks for, and what it refuses.
#include "app/CommandLine.h"

#include <QtTest>

// Checks of the command line in tables, run without any window. Qt Test calls the slot ending in
// _data first and then the slot of the same name once for each row. A program name is put in front
// of the row's arguments, because the functions under test take the whole list as a program
// receives it. Accepted rows must come back with filled options and no exit code, the refused or
// informational ones with an exit code and text, and a third table covers the earlier step that
// takes out Qt's own options.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void accepted_data();
  void accepted();
  void endsAtOnce_data();
  void endsAtOnce();
  void qtOptionsLeftToQt_data();
  void qtOptionsLeftToQt();
};

void CommandLineTest::accepted_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("appFolder");  // "-" for none
  QTest::addColumn<QString>("picture");    // "-" for none
  QTest::addColumn<QString>("thumbnail");  // "in|out|size" or "-"
  QTest::newRow("nothing") << QStringList{} << "-"
                           << "-"
                           << "-";
  QTest::newRow("a picture") << QStringList{"face.bsn"} << "-"
                             << "face.bsn"
                             << "-";
  // After "--" everything is positional, so the name reaches the picture with its two dashes still
  // on.
  QTest::newRow("a picture named like an option") << QStringList{"--", "--face.bsn"} << "-"
                                                  << "--face.bsn"
                                                  << "-";
  QTest::newRow("app folder") << QStringList{"--app-folder", "/srv/faces"} << "/srv/faces"
                              << "-"
                              << "-";
  QTest::newRow("app folder with =") << QStringList{"--app-folder=faces", "a.bsn"} << "faces"
                                     << "a.bsn"
                                     << "-";
  QTest::newRow("child lock with a picture") << QStringList{"--child-lock", "a.bsn"} << "-"
                                             << "a.bsn"
                                             << "-";
  // With --thumbnail the names are IN and OUT, so a.bsn must not turn up as the picture too.
  QTest::newRow("thumbnail") << QStringList{"--thumbnail", "a.bsn", "/tmp/a.png", "128"} << "-"
                             << "-"
                             << "a.bsn|/tmp/a.png|128";
  // 2048 is the largest size taken; 2049 is among the refused rows below. An option may also
  // follow the three thumbnail values.
  QTest::newRow("thumbnail, app folder after")
      << QStringList{"--thumbnail", "a.bsn", "a.png", "2048", "--app-folder", "f"} << "f"
      << "-"
      << "a.bsn|a.png|2048";
}

void CommandLineTest::accepted() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, appFolder);
  QFETCH(QString, picture);
  QFETCH(QString, thumbnail);
  const app::cmdline::Parsed parsed = app::cmdline::parse(QStringList{"bumblesnoot"} + arguments);
  // Checked before the options, so that a refused row fails with the parser's own message and not
  // with a puzzling mismatch.
  QVERIFY2(!parsed.exitCode, qPrintable(parsed.err));
  QCOMPARE(parsed.options.appFolder.value_or("-"), appFolder);
  QCOMPARE(parsed.options.picture.value_or("-"), picture);
  // Child lock has no column: the expected value is worked out from the arguments, which holds as
  // long as no row uses that text as a value or after "--".
  QCOMPARE(parsed.options.childLock, arguments.contains(QStringLiteral("--child-lock")));
  const auto& t = parsed.options.thumbnail;
  // Joins the three parts so that one comparison covers them all: a.bsn, /tmp/a.png and 128 become
  // "a.bsn|/tmp/a.png|128".
  const QString got = t ? QStringList({t->input, t->output, QString::number(t->size)}).join("|") : QString("-");
  QCOMPARE(got, thumbnail);
}

void CommandLineTest::endsAtOnce_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");  // the start of stdout
  QTest::addColumn<QString>("err");  // the first line of stderr
  const QString usage = "Usage: bumblesnoot [options] [PICTURE.bsn | --thumbnail IN OUT SIZE]";
  QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
  // Help wins over the two pictures, which without -h would end with code 2.
  QTest::newRow("-h before other arguments") << QStringList{"-h", "a.bsn", "b.bsn"} << 0 << usage << "";
  QTest::newRow("--version") << QStringList{"--version"} << 0 << "Bumblesnoot " BSX_VERSION "\n"
                             << "";
  QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                  << "bumblesnoot: Unknown option 'frobnicate'.";
  // One dash starts a run of single-letter options, so -platform is refused letter by letter. The
  // parser knows nothing of Qt's options; withoutQtOptions has to take them out beforehand.
  QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << 2 << ""
                                   << "bumblesnoot: Unknown options: p, l, a, t, f, o, r, m.";
  QTest::newRow("app folder without value") << QStringList{"--app-folder"} << 2 << ""
                                            << "bumblesnoot: Missing value after '--app-folder'.";
  QTest::newRow("two pictures") << QStringList{"a.bsn", "b.bsn"} << 2 << ""
                                << "bumblesnoot: only one picture can be opened at a time.";
  QTest::newRow("thumbnail short") << QStringList{"--thumbnail", "a.bsn", "a.png"} << 2 << ""
                                   << "bumblesnoot: --thumbnail takes IN OUT SIZE.";
  // 0 and 2049 lie just outside the range, "12px" must not pass as 12, and an empty size is quoted
  // as "" in the message.
  for (const char* size : {"0", "2049", "12px", ""})
    QTest::addRow("thumbnail size \"%s\"", size)
        << QStringList{"--thumbnail", "a.bsn", "a.png", size} << 2 << ""
        << QString("bumblesnoot: the thumbnail size must be a whole number from 1 to 2048, not \"%1\".").arg(size);
}

void CommandLineTest::endsAtOnce() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);
  const app::cmdline::Parsed parsed = app::cmdline::parse(QStringList{"bumblesnoot"} + arguments);
  // A parse that would let the program go on gives -1 here, so it can't pass for exit code 0.
  QCOMPARE(parsed.exitCode.value_or(-1), exitCode);
  // Every string starts with an empty one, so a row expecting no output needs the separate isEmpty
  // test.
  QVERIFY2(out.isEmpty() ? parsed.out.isEmpty() : parsed.out.startsWith(out), qPrintable(parsed.out));
  QCOMPARE(parsed.err.section('\n', 0, 0), err);
  // A usage error is one line, then the usage.
  if (exitCode == 2) QVERIFY(parsed.err.section('\n', 1).startsWith("Usage: bumblesnoot [options]"));
  // Matches the -h row only, since "--help" begins with two dashes. Each row has at least one
  // argument, which first() relies on.
  if (arguments.first().startsWith("-h")) QVERIFY(parsed.out.contains("--app-folder <FOLDER>"));
}

// What is left for the program once Qt's application object has taken its own
// options; the program's own options and pictures are never taken.
void CommandLineTest::qtOptionsLeftToQt_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("kept");
  QTest::newRow("flag") << QStringList{"-reverse", "a.bsn"} << QStringList{"a.bsn"};
  // The value goes together with its option; a leftover xcb would be read as a picture.
  QTest::newRow("value apart") << QStringList{"-platform", "xcb", "--child-lock"} << QStringList{"--child-lock"};
  QTest::newRow("value attached, two dashes") << QStringList{"--style=fusion", "-h"} << QStringList{"-h"};
  QTest::newRow("ours between Qt's") << QStringList{"-style", "fusion", "--app-folder", "f", "-reverse"}
                                     << QStringList{"--app-folder", "f"};
  QTest::newRow("unknown stays for the usage error") << QStringList{"-frobnicate"} << QStringList{"-frobnicate"};
  QTest::newRow("after --, all pictures") << QStringList{"--", "-reverse"} << QStringList{"--", "-reverse"};
  // The match goes by name alone, even where the word stands as the value of --app-folder. What is
  // left is the case that the parser refuses with "Missing value after '--app-folder'."
  QTest::newRow("a value of ours named like Qt's")
      << QStringList{"--app-folder", "-reverse"} << QStringList{"--app-folder"};
}

void CommandLineTest::qtOptionsLeftToQt() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, kept);
  // The program name leads both lists, so it has to come through untouched.
  QCOMPARE(app::cmdline::withoutQtOptions(QStringList{"bumblesnoot"} + arguments), QStringList{"bumblesnoot"} + kept);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
