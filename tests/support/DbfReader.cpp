// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbfReader.h"

#include <QFile>
#include <QtEndian>

namespace {

// Loads a whole table file and turns it into fields and records, testing the header's sizes
// against each other and against the bytes present. The first mismatch ends the read through
// failed(), whose table carries the error and no records, so a caller checks ok() before using the
// rest.
constexpr int HeaderSize = 32;
constexpr int DescriptorSize = 32;
constexpr char DescriptorEnd = 0x0D;
constexpr char Live = 0x20;
constexpr char Deleted = 0x2A;

quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

DbfTable failed(const QString& why) {
  DbfTable table;
  table.error = why;
  return table;
}

}  // namespace

QList<DbfRecord> DbfTable::live() const {
  QList<DbfRecord> kept;
  for (const DbfRecord& record : records)
    if (!record.deleted) kept << record;
  return kept;
}

DbfTable readDbf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failed(QStringLiteral("cannot open %1").arg(path));
  const QByteArray bytes = file.readAll();
  if (bytes.size() < HeaderSize + 1) return failed(QStringLiteral("shorter than a header"));
  if (static_cast<unsigned char>(bytes[0]) != 0x03) return failed(QStringLiteral("version byte is not 0x03"));
  const quint32 count = u32(bytes, 4);
  const int headerLength = u16(bytes, 8);
  const int recordLength = u16(bytes, 10);
  // The header is 32 bytes, then 32 for each field, then one end byte. Three fields make 32 + 96 +
  // 1 = 129, and (129 - 33) % 32 is 0.
  if ((headerLength - HeaderSize - 1) % DescriptorSize != 0 || headerLength > bytes.size())
    return failed(QStringLiteral("header length %1 is not 32n + 33").arg(headerLength));

  DbfTable table;
  int width = 1;  // the deletion flag
  int at = HeaderSize;
  // Stops with at on the header's last byte: for a length of 129 it takes 32, 64 and 96 and ends
  // at 128, where the end mark is looked for.
  for (; at + DescriptorSize <= headerLength - 1; at += DescriptorSize) {
    DbfField field;
    const QByteArray name = bytes.mid(at, 11);
    // A name shorter than 11 bytes ends at its first NUL; without one, all 11 bytes belong to it.
    field.name = QString::fromLatin1(name.left(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0')));
    field.type = bytes[at + 11];
    // Without the unsigned cast a length above 127 could come out negative.
    field.length = static_cast<unsigned char>(bytes[at + 16]);
    field.decimals = static_cast<unsigned char>(bytes[at + 17]);
    width += field.length;
    table.fields << field;
  }
  if (bytes[at] != DescriptorEnd) return failed(QStringLiteral("no 0x0D after the field descriptors"));
  if (width != recordLength)
    return failed(QStringLiteral("record length %1, fields make %2").arg(recordLength).arg(width));
  // Worked out in 64 bits so a large record count cannot overflow. A header of 129 and two records
  // of 20 bytes give 169; 170 is accepted too if the extra byte is 0x1A.
  const qint64 expected = headerLength + qint64(count) * recordLength;
  if (bytes.size() != expected && bytes.size() != expected + 1)
    return failed(QStringLiteral("file is %1 bytes, header says %2 (+1)").arg(bytes.size()).arg(expected));
  if (bytes.size() == expected + 1 && bytes[expected] != 0x1A) return failed(QStringLiteral("no 0x1A at the end"));

  for (quint32 r = 0; r < count; ++r) {
    const qint64 start = headerLength + qint64(r) * recordLength;
    DbfRecord record;
    const char flag = bytes[start];
    if (flag != Live && flag != Deleted) return failed(QStringLiteral("record %1 has flag %2").arg(r).arg(int(flag)));
    record.deleted = flag == Deleted;
    qint64 offset = start + 1;
    for (const DbfField& field : table.fields) {
      record.values.insert(field.name, bytes.mid(offset, field.length));
      offset += field.length;
    }
    table.records << record;
  }
  return table;
}
