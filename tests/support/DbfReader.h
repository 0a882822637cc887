// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of .DBF tables that shares nothing with the program's engine:
// written from the format's public description, it reads the bytes on disk
// and checks the header against them, so tests see what another xBase
// program would see.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct DbfField {
  QString name;
  char type = 'C';
  int length = 0;
  int decimals = 0;
};

struct DbfRecord {
  bool deleted = false;
  QMap<QString, QByteArray> values;  // raw field bytes, blank padded

  // The value trimmed, as text (Windows-1252 bytes of our tables are ASCII in tests).
  QString text(const QString& field) const { return QString::fromLatin1(values.value(field)).trimmed(); }
  int number(const QString& field) const { return text(field).toInt(); }
};

struct DbfTable {
  QList<DbfField> fields;
  QList<DbfRecord> records;
  QString error;  // empty when the file is a consistent table

  bool ok() const { return error.isEmpty(); }
  // Live records only.
  QList<DbfRecord> live() const;
};

DbfTable readDbf(const QString& path);
