#include "TuneText.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

constexpr int kQ = Tune::kTicksPerQuarter;

QString lineError(int line, const QString& text) { return QStringLiteral("line %1: %2").arg(line).arg(text); }

struct Token {
  QString word;
  int line;
};

struct Repeat {
  int start = 0;      // tick where the section starts
  int firstNote = 0;  // index of its first note in the track
  int line = 0;
};

// Reads "key value" pairs after a track's name.
bool readTrackHeader(const QStringList& words, TuneTrack* track, QString* error) {
  if (words.size() < 2) {
    *error = QStringLiteral("a track needs a name");
    return false;
  }
  track->name = words[1];
  bool haveChannel = false;
  for (int i = 2; i < words.size(); i += 2) {
    if (i + 1 >= words.size()) {
      *error = QStringLiteral("\"%1\" needs a value").arg(words[i]);
      return false;
    }
    bool ok = false;
    const int v = words[i + 1].toInt(&ok);
    const QString& key = words[i];
    if (!ok) {
      *error = QStringLiteral("\"%1\" is not a number").arg(words[i + 1]);
      return false;
    }
    if (key == QLatin1String("channel") && v >= 1 && v <= 16) {
      track->channel = v - 1;
      haveChannel = true;
    } else if (key == QLatin1String("program") && v >= 0 && v <= 127) {
      track->program = v;
    } else if (key == QLatin1String("volume") && v >= 0 && v <= 127) {
      track->volume = v;
    } else if (key == QLatin1String("pan") && v >= 0 && v <= 127) {
      track->pan = v;
    } else {
      *error = QStringLiteral("\"%1 %2\" is not a track setting").arg(key, words[i + 1]);
      return false;
    }
  }
  if (!haveChannel) {
    *error = QStringLiteral("a track needs a channel");
    return false;
  }
  return true;
}

}  // namespace

int parsePitch(const QString& token) {
  static const QRegularExpression re(QStringLiteral("^([A-G])([#b]?)(-1|[0-9])$"));
  const auto m = re.match(token);
  if (!m.hasMatch()) return -1;
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int key = steps[m.captured(1)[0].unicode() - 'A'];
  if (m.captured(2) == QLatin1String("#")) ++key;
  if (m.captured(2) == QLatin1String("b")) --key;
  key += (m.captured(3).toInt() + 1) * 12;
  return key >= 0 && key <= 127 ? key : -1;
}

int parseDuration(const QString& token) {
  static const QRegularExpression re(QStringLiteral("^([whqes])(3?)(\\.?)$"));
  const auto m = re.match(token);
  if (!m.hasMatch()) return -1;
  static const QHash<QChar, int> base = {{QLatin1Char('w'), 4 * kQ},
                                         {QLatin1Char('h'), 2 * kQ},
                                         {QLatin1Char('q'), kQ},
                                         {QLatin1Char('e'), kQ / 2},
                                         {QLatin1Char('s'), kQ / 4}};
  int ticks = base.value(m.captured(1)[0]);
  if (!m.captured(2).isEmpty()) ticks = ticks * 2 / 3;
  if (!m.captured(3).isEmpty()) ticks = ticks * 3 / 2;
  return ticks;
}

TuneParse parseTune(const QString& text) {
  TuneParse result;
  Tune& tune = result.tune;
  bool haveTempo = false;
  int barLength = 4 * kQ;

  TuneTrack* track = nullptr;
  int cursor = 0;
  int velocity = 90;
  int barStart = 0;
  int barsDone = 0;  // bar lines passed in this track
  int barLine = 0;   // line of the bar being filled, for messages
  QList<Repeat> repeats;
  QHash<QString, QList<Token>> phrases;
  QList<Token>* phrase = nullptr;  // the phrase being defined
  int phraseLine = 0;

  // "@name" plays a phrase defined earlier; phrases may play phrases.
  std::function<void(const Token&, int, QList<Token>*)> expand = [&](const Token& t, int depth, QList<Token>* out) {
    if (!t.word.startsWith(QLatin1Char('@'))) {
      *out << t;
      return;
    }
    const QString name = t.word.mid(1);
    if (!phrases.contains(name) || &phrases[name] == phrase) {
      result.errors << lineError(t.line, QStringLiteral("no phrase %1 defined before this line").arg(name));
      return;
    }
    if (depth > 8) {
      result.errors << lineError(t.line, QStringLiteral("phrases nested too deep"));
      return;
    }
    for (const Token& inner : phrases[name]) expand(inner, depth + 1, out);
  };

  QString shortBar;  // a short bar's complaint, held until a note follows it
  auto closeBar = [&](int line) {
    const int filled = cursor - barStart;
    // The first bar may be a pick-up; an empty bar (two marks in a row) is no
    // bar; a short bar is wrong only once notes follow it (the last bar may be short).
    if (filled > 0 && barsDone > 0 && filled != barLength) {
      const QString message =
          lineError(barLine ? barLine : line, QStringLiteral("bar %1 of track %2 lasts %3 ticks, a bar is %4")
                                                  .arg(barsDone + 1)
                                                  .arg(track->name)
                                                  .arg(filled)
                                                  .arg(barLength));
      if (filled > barLength)
        result.errors << message;
      else
        shortBar = message;
    }
    if (filled > 0) ++barsDone;
    barStart = cursor;
    barLine = 0;
  };
  auto finishTrack = [&]() {
    if (!track) return;
    if (!repeats.isEmpty()) result.errors << lineError(repeats.last().line, QStringLiteral("\"[:\" without \":]\""));
    repeats.clear();
    shortBar.clear();
    track->length = cursor;
  };

  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const int lineNo = i + 1;
    QString line = lines[i];
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    // "#" is also a sharp: a comment starts at a "#" that opens a word.
    for (qsizetype h = hash; h >= 0; h = line.indexOf(QLatin1Char('#'), h + 1)) {
      if (h == 0 || line[h - 1].isSpace()) {
        line.truncate(h);
        break;
      }
    }
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    const QString& head = words[0];

    if (phrase) {
      if (head == QLatin1String("end") && words.size() == 1) {
        phrase = nullptr;
      } else {
        for (const QString& w : words) *phrase << Token{w, lineNo};
      }
      continue;
    }
    if (head == QLatin1String("phrase")) {
      static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
      if (words.size() != 2 || !name.match(words[1]).hasMatch()) {
        result.errors << lineError(lineNo, QStringLiteral("a phrase needs one name of letters, digits, - and _"));
        continue;
      }
      if (phrases.contains(words[1]))
        result.errors << lineError(lineNo, QStringLiteral("phrase %1 is defined twice").arg(words[1]));
      phrases[words[1]].clear();
      phrase = &phrases[words[1]];
      phraseLine = lineNo;
      continue;
    }

    if (head == QLatin1String("title")) {
      tune.title = words.mid(1).join(QLatin1Char(' '));
      continue;
    }
    if (head == QLatin1String("tempo")) {
      bool ok = false;
      tune.tempo = words.value(1).toInt(&ok);
      if (!ok || words.size() != 2 || tune.tempo < 20 || tune.tempo > 300)
        result.errors << lineError(lineNo, QStringLiteral("tempo needs a number of quarter notes a minute, 20-300"));
      if (track) result.errors << lineError(lineNo, QStringLiteral("the tempo comes before the tracks"));
      haveTempo = true;
      continue;
    }
    if (head == QLatin1String("time")) {
      static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(2|4|8)$"));
      const auto m = re.match(words.value(1));
      if (!m.hasMatch() || words.size() != 2 || m.captured(1).toInt() < 1) {
        result.errors << lineError(lineNo, QStringLiteral("time needs a signature such as 4/4 or 6/8"));
        continue;
      }
      if (track) result.errors << lineError(lineNo, QStringLiteral("the time signature comes before the tracks"));
      tune.timeNumerator = m.captured(1).toInt();
      tune.timeDenominator = m.captured(2).toInt();
      barLength = tune.timeNumerator * 4 * kQ / tune.timeDenominator;
      continue;
    }
    if (head == QLatin1String("track")) {
      finishTrack();
      TuneTrack t;
      QString error;
      if (!readTrackHeader(words, &t, &error)) result.errors << lineError(lineNo, error);
      t.line = lineNo;
      tune.tracks << t;
      track = &tune.tracks.last();
      cursor = 0;
      velocity = 90;
      barStart = 0;
      barsDone = 0;
      barLine = 0;
      continue;
    }
    if (head == QLatin1String("velocity")) {
      bool ok = false;
      velocity = words.value(1).toInt(&ok);
      if (!ok || words.size() != 2 || velocity < 1 || velocity > 127)
        result.errors << lineError(lineNo, QStringLiteral("velocity needs a number 1-127"));
      continue;
    }
    if (!track) {
      result.errors << lineError(lineNo, QStringLiteral("\"%1\": notes need a track first").arg(head));
      continue;
    }

    QList<Token> tokens;
    for (const QString& w : words) expand(Token{w, lineNo}, 0, &tokens);
    for (const auto& [word, tokenLine] : tokens) {
      const int noteLine = tokenLine;  // a phrase's notes answer for their own lines
      if (word == QLatin1String("|")) {
        closeBar(noteLine);
        continue;
      }
      if (word == QLatin1String("[:")) {
        closeBar(noteLine);
        repeats << Repeat{cursor, int(track->notes.size()), noteLine};
        continue;
      }
      static const QRegularExpression repeatEnd(QStringLiteral("^:\\](?:x(\\d{1,2}))?$"));
      if (const auto m = repeatEnd.match(word); m.hasMatch()) {
        if (repeats.isEmpty()) {
          result.errors << lineError(noteLine, QStringLiteral("\":]\" without \"[:\""));
          continue;
        }
        closeBar(noteLine);
        // Played again, a short bar is followed by the section's start.
        if (!shortBar.isEmpty()) result.errors << shortBar;
        shortBar.clear();
        const Repeat r = repeats.takeLast();
        const int times = m.captured(1).isEmpty() ? 2 : m.captured(1).toInt();
        if (times < 2) result.errors << lineError(noteLine, QStringLiteral("a section plays at least twice"));
        const int span = cursor - r.start;
        const QList<TuneNote> section = track->notes.mid(r.firstNote);
        for (int k = 1; k < times; ++k)
          for (TuneNote n : section) {
            n.start += k * span;
            track->notes << n;
          }
        cursor += (times - 1) * span;
        barStart = cursor;
        continue;
      }

      // A note, a chord or a rest: pitches, then the duration letters.
      static const QRegularExpression noteRe(
          QStringLiteral("^((?:[A-G][#b]?(?:-1|[0-9])\\+)*[A-G][#b]?(?:-1|[0-9])|R)([whqes]3?\\.?)$"));
      const auto m = noteRe.match(word);
      if (!m.hasMatch()) {
        result.errors << lineError(noteLine, QStringLiteral("\"%1\" is not a note, a rest or a mark").arg(word));
        continue;
      }
      const int length = parseDuration(m.captured(2));
      if (m.captured(1) != QLatin1String("R")) {
        for (const QString& p : m.captured(1).split(QLatin1Char('+'))) {
          const int key = parsePitch(p);
          if (key < 0) {
            result.errors << lineError(noteLine, QStringLiteral("\"%1\" is outside the MIDI range").arg(p));
            continue;
          }
          track->notes << TuneNote{cursor, length, key, velocity};
        }
      }
      if (!shortBar.isEmpty()) result.errors << shortBar;
      shortBar.clear();
      if (!barLine) barLine = noteLine;
      cursor += length;
    }
  }
  finishTrack();
  if (phrase) result.errors << lineError(phraseLine, QStringLiteral("a phrase without \"end\""));

  if (!haveTempo) result.errors << lineError(1, QStringLiteral("the tune has no tempo"));
  if (tune.tracks.isEmpty()) result.errors << lineError(1, QStringLiteral("the tune has no track"));
  for (const TuneTrack& t : tune.tracks) tune.length = std::max(tune.length, t.length);
  for (const TuneTrack& t : tune.tracks)
    if (t.length != tune.length)
      result.errors << lineError(t.line,
                                 QStringLiteral("track %1 lasts %2 ticks, the longest %3: tracks must end together")
                                     .arg(t.name)
                                     .arg(t.length)
                                     .arg(tune.length));
  return result;
}
