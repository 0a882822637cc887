// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-drawn sources of the standard library under art/library: the group
// list, each group's item list and SVG files, and the two templates. Loading
// checks everything the built library relies on and collects every problem,
// so one run tells an artist all that is wrong.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

struct SourceItem {
  int number = 0;
  int x = 0;
  int y = 0;
  int width = 0;  // the SVG's own width and height, whole pixels
  int height = 0;
  bool squeeze = false;
  bool enhance = false;
  QString description;
  QList<QPoint> closedPoints;  // pixels of the item image inside regions that must be closed
  QString svgPath;
  QString stemName;  // "<STEM><NN>", the item's file names without extension

  QString imageName() const { return stemName + QStringLiteral(".BMP"); }
  QString picName() const { return stemName + QStringLiteral(".PIC"); }
};

struct SourceGroup {
  int number = 0;
  QString name;
  QString stem;
  QString folder;
  QList<SourceItem> items;
};

class LibrarySources {
 public:
  static constexpr int TemplateWidth = 405;
  static constexpr int TemplateHeight = 388;
  // Least items a finished group holds; beards come in more variants.
  static constexpr int MinItems = 20;
  static constexpr int MinBeards = 40;
  static constexpr int BeardGroup = 6;

  // Reads artDir (the folder holding groups.txt). Problems go to errors, and
  // to warnings when they need not stop a build; with strict a group short of
  // its least count is an error, otherwise a warning.
  static LibrarySources load(const QString& artDir, bool strict = false);

  bool ok() const { return errors_.isEmpty(); }
  const QStringList& errors() const { return errors_; }
  const QStringList& warnings() const { return warnings_; }

  const QList<SourceGroup>& groups() const { return groups_; }
  QString runTimeTemplate() const { return rtTemplate_; }
  QString designTimeTemplate() const { return dtTemplate_; }

  // Width and height of an SVG from its root element; false with a reason when
  // they are missing or not whole positive pixels.
  static bool svgSize(const QString& path, int* width, int* height, QString* reason, QString* viewBox = nullptr);

 private:
  void loadGroups(const QString& artDir);
  void loadItems(const QString& artDir, SourceGroup& group);
  void checkTemplate(const QString& path);
  void error(const QString& where, const QString& text);
  void warning(const QString& where, const QString& text);

  bool strict_ = false;
  QList<SourceGroup> groups_;
  QString rtTemplate_;
  QString dtTemplate_;
  QStringList errors_;
  QStringList warnings_;
};
