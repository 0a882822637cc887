// SPDX-License-Identifier: GPL-3.0-or-later
#include "TuneText.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Reads a note list into a Tune and collects errors by line instead of stopping at the first.
// TuneParser offers each line to the phrase reader, then to the settings, then to the track
// header; what is left is music, whose phrases are expanded into tokens that are read one at a
// time. Time is counted in ticks from the start of the track by cursor_, and notes, bar checks and
// repeats all work from it. After the last line the open track is closed and the lengths of the
// tracks are compared.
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
  // Words are taken two at a time. The first bad pair ends the reading, and the settings after it
  // keep their defaults.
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
      // Written 1-16 but stored 0-15, the form writeSmf combines with the status byte.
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

// Gives the MIDI key of a name, or -1 if it is malformed or outside 0-127. C#4 is 0 + 1 + (4 + 1)
// * 12 = 61; G9 is 127, the highest, and G#9 is refused.
int parsePitch(const QString& token) {
  static const QRegularExpression re(QStringLiteral("^([A-G])([#b]?)(-1|[0-9])$"));
  const auto m = re.match(token);
  if (!m.hasMatch()) return -1;
  // Semitones above C, since the octave number changes at C and not at A.
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int key = steps[m.captured(1)[0].unicode() - 'A'];
  if (m.captured(2) == QLatin1String("#")) ++key;
  if (m.captured(2) == QLatin1String("b")) --key;
  key += (m.captured(3).toInt() + 1) * 12;
  return key >= 0 && key <= 127 ? key : -1;
}

// Gives the ticks of a letter, or -1 if it is malformed. A "3" takes two thirds, so three e3 fill
// one quarter; a dot adds half, so "q." lasts three eighths.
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

namespace {

// A comment starts at a "#" that opens a word: elsewhere "#" is a sharp.
QString withoutComment(QString line) {
  // Goes on past each sharp: in "C#4q # loud" the first "#" follows a letter and stays, the second
  // follows a space and cuts the line.
  for (qsizetype h = line.indexOf(QLatin1Char('#')); h >= 0; h = line.indexOf(QLatin1Char('#'), h + 1)) {
    if (h == 0 || line[h - 1].isSpace()) {
      line.truncate(h);
      break;
    }
  }
  return line;
}

// Reads a note list line by line: the tune's settings, the phrases named so
// far and the state of the track being filled.
class TuneParser {
 public:
  TuneParse run(const QString& text);

 private:
  void readLine(const QStringList& words, int lineNo);
  bool readPhraseLine(const QStringList& words, int lineNo);
  bool readSettingLine(const QStringList& words, int lineNo);
  void readTempo(const QStringList& words, int lineNo);
  void readTime(const QStringList& words, int lineNo);
  void startTrack(const QStringList& words, int lineNo);
  void readToken(const QString& word, int lineNo);
  void endRepeat(const QRegularExpressionMatch& mark, int lineNo);
  void readNote(const QString& word, int lineNo);
  void expand(const Token& t, int depth, QList<Token>* out);
  void closeBar(int line);
  void finishTrack();
  void finishTune();
  void error(int line, const QString& text) { result_.errors << lineError(line, text); }
  void reportShortBar();

  TuneParse result_;
  // A reference into result_, so what is filled in here is what run returns.
  Tune& tune_ = result_.tune;
  bool haveTempo_ = false;
  int barLength_ = 4 * kQ;

  // Points at the last element of tune_.tracks, and is null until the first track line. Appending
  // to that list may move its elements, so the pointer must be set again after each append.
  TuneTrack* track_ = nullptr;
  int cursor_ = 0;
  // Given to each note as it is read. startTrack sets it back to 90, so a velocity line counts
  // only within its own track.
  int velocity_ = 90;
  int barStart_ = 0;
  int barsDone_ = 0;  // bar lines passed in this track
  int barLine_ = 0;   // line of the bar being filled, for messages
  QString shortBar_;  // a short bar's complaint, held until a note follows it
  // Used as a stack of open sections: ":]" closes the latest, so sections may be nested.
  QList<Repeat> repeats_;

  QHash<QString, QList<Token>> phrases_;
  // Points into phrases_. While it is set every line goes to the phrase, so no new key is added
  // that could move the list.
  QList<Token>* phrase_ = nullptr;  // the phrase being defined
  int phraseLine_ = 0;
};

TuneParse TuneParser::run(const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList words =
        withoutComment(lines[i]).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (!words.isEmpty()) readLine(words, i + 1);
  }
  // No track line follows the last track to close it, and finishTune needs its length.
  finishTrack();
  finishTune();
  return result_;
}

void TuneParser::readLine(const QStringList& words, int lineNo) {
  // Phrases come first: until "end", a line belongs to the open phrase even if it starts with
  // "tempo" or "track".
  if (readPhraseLine(words, lineNo) || readSettingLine(words, lineNo)) return;
  if (words[0] == QLatin1String("track")) {
    startTrack(words, lineNo);
    return;
  }
  if (!track_) {
    error(lineNo, QStringLiteral("\"%1\": notes need a track first").arg(words[0]));
    return;
  }
  QList<Token> tokens;
  for (const QString& w : words) expand(Token{w, lineNo}, 0, &tokens);
  // A phrase's notes answer for their own lines.
  for (const auto& [word, tokenLine] : tokens) readToken(word, tokenLine);
}

// A line inside a phrase's definition, or the line that starts one.
bool TuneParser::readPhraseLine(const QStringList& words, int lineNo) {
  const QString& head = words[0];
  if (phrase_) {
    // Only an "end" alone on its line closes the phrase; with more words beside it, it is stored
    // like the others.
    if (head == QLatin1String("end") && words.size() == 1) {
      phrase_ = nullptr;
    } else {
      for (const QString& w : words) *phrase_ << Token{w, lineNo};
    }
    return true;
  }
  if (head != QLatin1String("phrase")) return false;
  static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
  if (words.size() != 2 || !name.match(words[1]).hasMatch()) {
    error(lineNo, QStringLiteral("a phrase needs one name of letters, digits, - and _"));
    return true;
  }
  if (phrases_.contains(words[1])) error(lineNo, QStringLiteral("phrase %1 is defined twice").arg(words[1]));
  // A second definition is reported and then replaces the first, so reading goes on with the newer
  // notes.
  phrases_[words[1]].clear();
  phrase_ = &phrases_[words[1]];
  phraseLine_ = lineNo;
  return true;
}

bool TuneParser::readSettingLine(const QStringList& words, int lineNo) {
  const QString& head = words[0];
  if (head == QLatin1String("title")) {
    tune_.title = words.mid(1).join(QLatin1Char(' '));
  } else if (head == QLatin1String("tempo")) {
    readTempo(words, lineNo);
  } else if (head == QLatin1String("time")) {
    readTime(words, lineNo);
  } else if (head == QLatin1String("velocity")) {
    bool ok = false;
    velocity_ = words.value(1).toInt(&ok);
    if (!ok || words.size() != 2 || velocity_ < 1 || velocity_ > 127)
      error(lineNo, QStringLiteral("velocity needs a number 1-127"));
  } else {
    return false;
  }
  return true;
}

void TuneParser::readTempo(const QStringList& words, int lineNo) {
  bool ok = false;
  tune_.tempo = words.value(1).toInt(&ok);
  if (!ok || words.size() != 2 || tune_.tempo < 20 || tune_.tempo > 300)
    error(lineNo, QStringLiteral("tempo needs a number of quarter notes a minute, 20-300"));
  if (track_) error(lineNo, QStringLiteral("the tempo comes before the tracks"));
  // Set even after a bad value, so finishTune does not also complain of a missing tempo.
  haveTempo_ = true;
}

void TuneParser::readTime(const QStringList& words, int lineNo) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(2|4|8)$"));
  const auto m = re.match(words.value(1));
  if (!m.hasMatch() || words.size() != 2 || m.captured(1).toInt() < 1) {
    error(lineNo, QStringLiteral("time needs a signature such as 4/4 or 6/8"));
    return;
  }
  if (track_) error(lineNo, QStringLiteral("the time signature comes before the tracks"));
  tune_.timeNumerator = m.captured(1).toInt();
  tune_.timeDenominator = m.captured(2).toInt();
  // 4/4 gives four quarters of ticks, 6/8 gives 6 * 4 / 8 = 3.
  barLength_ = tune_.timeNumerator * 4 * kQ / tune_.timeDenominator;
}

void TuneParser::startTrack(const QStringList& words, int lineNo) {
  // Must run before the append below, while track_ still points at the old track, to store its
  // length and clear its open repeats.
  finishTrack();
  TuneTrack t;
  QString message;
  // A track with a bad header is added all the same, so its notes are still checked instead of
  // each line being told it needs a track.
  if (!readTrackHeader(words, &t, &message)) error(lineNo, message);
  t.line = lineNo;
  tune_.tracks << t;
  track_ = &tune_.tracks.last();
  cursor_ = 0;
  velocity_ = 90;
  barStart_ = 0;
  barsDone_ = 0;
  barLine_ = 0;
}

// A bar line, a repeat's mark, or a note, a chord or a rest.
void TuneParser::readToken(const QString& word, int lineNo) {
  if (word == QLatin1String("|")) {
    closeBar(lineNo);
    return;
  }
  if (word == QLatin1String("[:")) {
    // The mark also ends the bar, so the section starts a new one. The tick and the note index
    // kept here tell endRepeat what to copy.
    closeBar(lineNo);
    repeats_ << Repeat{cursor_, int(track_->notes.size()), lineNo};
    return;
  }
  static const QRegularExpression repeatEnd(QStringLiteral("^:\\](?:x(\\d{1,2}))?$"));
  if (const auto m = repeatEnd.match(word); m.hasMatch()) {
    endRepeat(m, lineNo);
    return;
  }
  readNote(word, lineNo);
}

void TuneParser::endRepeat(const QRegularExpressionMatch& mark, int lineNo) {
  if (repeats_.isEmpty()) {
    error(lineNo, QStringLiteral("\":]\" without \"[:\""));
    return;
  }
  closeBar(lineNo);
  // Played again, a short bar is followed by the section's start.
  reportShortBar();
  const Repeat r = repeats_.takeLast();
  // The number counts all the times the section is played, the written one included: "x3" adds two
  // copies, and no number means 2.
  const int times = mark.captured(1).isEmpty() ? 2 : mark.captured(1).toInt();
  if (times < 2) error(lineNo, QStringLiteral("a section plays at least twice"));
  const int span = cursor_ - r.start;
  // A separate list, because the loop appends to the track's notes while it walks the section.
  const QList<TuneNote> section = track_->notes.mid(r.firstNote);
  for (int k = 1; k < times; ++k)
    for (TuneNote n : section) {
      // For a section from tick 1920 to 3840 played three times, the span is 1920: the copies
      // shift by 1920 and 3840, and the cursor ends at 7680.
      n.start += k * span;
      track_->notes << n;
    }
  cursor_ += (times - 1) * span;
  // Without this the copies would count as part of the next bar. barsDone_ is left alone, so bar
  // numbers in messages count the bars as written.
  barStart_ = cursor_;
}

// Pitches joined by "+", or "R", then the duration letters.
void TuneParser::readNote(const QString& word, int lineNo) {
  static const QRegularExpression noteRe(
      QStringLiteral("^((?:[A-G][#b]?(?:-1|[0-9])\\+)*[A-G][#b]?(?:-1|[0-9])|R)([whqes]3?\\.?)$"));
  const auto m = noteRe.match(word);
  if (!m.hasMatch()) {
    error(lineNo, QStringLiteral("\"%1\" is not a note, a rest or a mark").arg(word));
    return;
  }
  // The pattern above admits only durations that parseDuration knows, so this is not -1.
  const int length = parseDuration(m.captured(2));
  // A rest adds no note and only moves the cursor. The pitches of a chord all start at the same
  // cursor, which moves once, after them.
  if (m.captured(1) != QLatin1String("R")) {
    for (const QString& p : m.captured(1).split(QLatin1Char('+'))) {
      const int key = parsePitch(p);
      if (key < 0) {
        error(lineNo, QStringLiteral("\"%1\" is outside the MIDI range").arg(p));
        continue;
      }
      track_->notes << TuneNote{cursor_, length, key, velocity_};
    }
  }
  reportShortBar();
  // Keeps the line of the bar's first note or rest, as a bar may run over several lines.
  if (!barLine_) barLine_ = lineNo;
  cursor_ += length;
}

// "@name" plays a phrase defined earlier; phrases may play phrases.
void TuneParser::expand(const Token& t, int depth, QList<Token>* out) {
  if (!t.word.startsWith(QLatin1Char('@'))) {
    *out << t;
    return;
  }
  const QString name = t.word.mid(1);
  if (!phrases_.contains(name) || &phrases_[name] == phrase_) {
    error(t.line, QStringLiteral("no phrase %1 defined before this line").arg(name));
    return;
  }
  // A phrase's words are stored unexpanded, so one that plays itself shows up only here, where the
  // limit ends the recursion.
  if (depth > 8) {
    error(t.line, QStringLiteral("phrases nested too deep"));
    return;
  }
  for (const Token& inner : phrases_[name]) expand(inner, depth + 1, out);
}

// Ends the bar at the cursor and checks its length. In 4/4 a second bar of five quarters is an
// error at once; one of three is held in shortBar_, reported if a note or rest follows and dropped
// if the track ends.
void TuneParser::closeBar(int line) {
  const int filled = cursor_ - barStart_;
  // The first bar may be a pick-up; an empty bar (two marks in a row) is no
  // bar; a short bar is wrong only once notes follow it (the last bar may be short).
  if (filled > 0 && barsDone_ > 0 && filled != barLength_) {
    const QString message =
        lineError(barLine_ ? barLine_ : line, QStringLiteral("bar %1 of track %2 lasts %3 ticks, a bar is %4")
                                                  .arg(barsDone_ + 1)
                                                  .arg(track_->name)
                                                  .arg(filled)
                                                  .arg(barLength_));
    if (filled > barLength_)
      result_.errors << message;
    else
      shortBar_ = message;
  }
  // Two marks in a row, such as "|" and then "[:", raise the count only once.
  if (filled > 0) ++barsDone_;
  barStart_ = cursor_;
  barLine_ = 0;
}

// Reports the held complaint, if there is one, and clears it so that it appears once.
void TuneParser::reportShortBar() {
  if (!shortBar_.isEmpty()) result_.errors << shortBar_;
  shortBar_.clear();
}

void TuneParser::finishTrack() {
  if (!track_) return;
  if (!repeats_.isEmpty()) error(repeats_.last().line, QStringLiteral("\"[:\" without \":]\""));
  repeats_.clear();
  // Nothing followed the last bar, so its being short is no error.
  shortBar_.clear();
  // Taken from the cursor and not from the last note, so rests at the end count.
  track_->length = cursor_;
}

void TuneParser::finishTune() {
  if (phrase_) error(phraseLine_, QStringLiteral("a phrase without \"end\""));
  if (!haveTempo_) error(1, QStringLiteral("the tune has no tempo"));
  if (tune_.tracks.isEmpty()) error(1, QStringLiteral("the tune has no track"));
  // The longest length must be known before the second loop can hold each track against it.
  for (const TuneTrack& t : tune_.tracks) tune_.length = std::max(tune_.length, t.length);
  for (const TuneTrack& t : tune_.tracks)
    if (t.length != tune_.length)
      error(t.line, QStringLiteral("track %1 lasts %2 ticks, the longest %3: tracks must end together")
                        .arg(t.name)
                        .arg(t.length)
                        .arg(tune_.length));
}

}  // namespace

// Each call has a parser of its own, so no phrase or setting carries over from one tune to the
// next.
TuneParse parseTune(const QString& text) { return TuneParser().run(text); }
