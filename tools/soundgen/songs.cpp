/*
 * Composes the three songs on a shared twelve-channel layout. Each Compose function fills
 * song.Instruments in the order its namespace's enum numbers them, pans them, creates a TComposer
 * with the song's rows per bar and hands a list of sections to AddSections. For each section
 * AddSections parses the chord symbols into bars, gets a new pattern of that many bars, lets the
 * song's Arrange write the parts whose bits are set, silences held parts left out and appends the
 * pattern to the order list, so sections play in list order. Each lead's echo instrument is a copy
 * of the lead added last, so it can be panned on its own.
 */
#include "tools/soundgen/songs.h"

#include <initializer_list>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "tools/soundgen/composer.h"
#include "tools/soundgen/instruments.h"

namespace soundgen {
namespace {

// Channels, the same in every song.
constexpr int kLead = 0;
constexpr int kEcho = 1;
constexpr int kBass = 2;
constexpr int kPad = 3;  // three voices
constexpr int kArp = 6;  // two channels
// The pad takes channels 3 to 5 (kPad + 2 is silenced below), leaving 6 and 7 for the arpeggio
// before the kick at 8.
constexpr int kKick = 8;
constexpr int kSnare = 9;
constexpr int kHat = 10;
constexpr int kExtra = 11;  // crash or timpani
constexpr int kChannels = 12;

// Bits for TSection::Parts, combined with |. kWithFill and kWithCrash are read only by
// play::Arrange, kWithTimpani only by lose::Arrange, kWithDrums by menu and play, and kAltLead by
// menu and lose.
enum : unsigned {
  kWithLead = 1, kWithEcho = 2, kWithBass = 4, kWithPad = 8, kWithArp = 16,
  kWithDrums = 32, kWithFill = 64, kWithCrash = 128, kWithTimpani = 256, kAltLead = 512,
};

struct TSection {
  const char* Chords;  // one symbol per bar
  const char* Melody;  // empty: no tune
  unsigned Parts;
};

// Splits the chord string on whitespace and parses each symbol as one bar, so "D Bm G A" gives
// four bars and "Gm+A" counts as a single bar.
std::vector<std::vector<TChord>> Bars(const char* chords, int rowsPerBar) {
  std::vector<std::vector<TChord>> bars;
  std::stringstream stream(chords);
  std::string symbol;
  while (stream >> symbol) bars.push_back(ParseBar(symbol, rowsPerBar));
  return bars;
}

// Every bar of every chord, with its row from the start of the section.
template <class TFunction>
void ForEachChord(const std::vector<std::vector<TChord>>& bars, int rowsPerBar, TFunction function) {
  // The row is the bar's first row plus the chord's StartRow: with 16 rows per bar, a chord
  // starting at row 8 of bar 2 lands on row 40.
  for (size_t b = 0; b < bars.size(); ++b)
    for (const TChord& chord : bars[b]) function(chord, static_cast<int>(b) * rowsPerBar + chord.StartRow);
}

// Places instruments left (0) to right (255) of the centre (128), the echo of the tune apart from it.
void SpreadAcross(TXmSong& song, std::initializer_list<std::pair<int, int>> panning) {
  // Instrument numbers are 1-based, hence the -1; at() throws for a number past the list, so echo
  // copies must be pushed before this call, and instruments left out keep their panning.
  for (const auto& [instrument, pan] : panning) song.Instruments.at(static_cast<size_t>(instrument - 1)).Panning = static_cast<uint8_t>(pan);
}

TXmSong NewSong(const char* name, int speed, int bpm) {
  TXmSong song;
  song.Name = name;
  song.Channels = kChannels;
  song.Speed = speed;
  song.Bpm = bpm;
  return song;
}

void AddSections(TXmSong& song, TComposer& composer, const std::vector<TSection>& sections,
                 void (*arrange)(TComposer&, int, const TSection&, const std::vector<std::vector<TChord>>&)) {
  for (const TSection& section : sections) {
    const auto bars = Bars(section.Chords, composer.RowsPerBar());
    const int pattern = composer.NewSection(static_cast<int>(bars.size()));
    arrange(composer, pattern, section, bars);
    // Held notes of a part that rests in this section must not ring on into it
    // (nor, when the song starts over, from its last section into its first).
    const std::pair<unsigned, std::vector<int>> heldParts[] = {
        {kWithLead, {kLead}}, {kWithEcho, {kEcho}}, {kWithBass, {kBass}}, {kWithPad, {kPad, kPad + 1, kPad + 2}}};
    for (const auto& [part, channels] : heldParts)
      if (!(section.Parts & part))
        for (int channel : channels) composer.Off(pattern, channel, 0);
    song.Order.push_back(static_cast<uint8_t>(pattern));
  }
}

// ---- The menu: a sea song in 6/8, one row an eighth note.
namespace menu {
// These are 1-based positions in song.Instruments as ComposeMenuSong fills it; kRim is the snare
// sample, eighth in the list, and kFluteEcho the flute copy pushed ninth.
enum { kFlute = 1, kReed, kHarp, kLowBass, kStrings, kKickDrum, kShaker, kRim, kFluteEcho };
// One 6/8 bar of six eighth-note rows, so row 3 is the second dotted-quarter beat.
constexpr int kRowsPerBar = 6;

const char* const kTuneA =
    "D5:2 E5:1 F#5:2 G5:1 | A5:3 F#5:3 | G5:2 F#5:1 E5:2 D5:1 | E5:3 A4:3 |"
    "D5:2 E5:1 F#5:2 G5:1 | A5:2 B5:1 A5:2 F#5:1 | E5:2 F#5:1 E5:2 C#5:1 | D5:6";
const char* const kTuneA2 =
    "F#5:2 G5:1 A5:2 F#5:1 | B5:3 G5:3 | A5:2 F#5:1 D5:2 F#5:1 | E5:6 |"
    "F#5:2 G5:1 A5:2 B5:1 | D6:3 B5:3 | A5:2 G5:1 E5:2 C#5:1 | D5:5 -:1";
const char* const kTuneB =
    "B4:2 C#5:1 D5:2 F#5:1 | G5:3 D5:3 | F#5:2 E5:1 D5:2 A4:1 | C#5:3 E5:3 |"
    "D5:2 C#5:1 B4:2 D5:1 | G5:2 F#5:1 E5:2 D5:1 | E5:3 G5:3 | A5:3 E5:3";
const char* const kTuneOutro =
    "F#5:6 | G5:6 | F#5:3 E5:3 | E5:6 | D5:6 | D5:3 B4:3 | C#5:6 | D5:5 -:1";

void Arrange(TComposer& c, int p, const TSection& s, const std::vector<std::vector<TChord>>& bars) {
  // kAltLead swaps the flute for the reed on the lead; the echo keeps the flute copy either way.
  const int lead = (s.Parts & kAltLead) ? kReed : kFlute;
  if (s.Parts & kWithLead) c.Melody(p, kLead, ParseMelody(s.Melody, kRowsPerBar), lead, 46);
  if (s.Parts & kWithEcho) c.Melody(p, kEcho, ParseMelody(s.Melody, kRowsPerBar), kFluteEcho, 18, 3);
  if (s.Parts & kWithPad) c.HeldChords(p, kPad, 3, bars, kStrings, 16, NoteNumber("A3"), NoteNumber("B4"));
  if (s.Parts & kWithArp)
    c.BrokenChords(p, kArp, bars, {0, 2, 3, 4, 5, 4}, 1, kHarp, 38, NoteNumber("G2"), NoteNumber("D6"));
  ForEachChord(bars, kRowsPerBar, [&](const TChord& chord, int row) {
    const int root = RootAtOrAbove(chord, NoteNumber("E2"));
    if (s.Parts & kWithBass) {
      c.Put(p, kBass, row, root, kLowBass, 40);
      // A chord lasting a full bar or more adds a note seven semitones above the root half a bar
      // later, softer at 30 against 40.
      if (chord.Rows >= 6) c.Put(p, kBass, row + 3, root + 7, kLowBass, 30);
    }
  });
  if (s.Parts & kWithDrums) {
    // Shaker volumes per eighth, loudest on the two beats of the bar at rows 0 and 3.
    const int shaker[kRowsPerBar] = {22, 10, 14, 20, 10, 14};
    for (size_t b = 0; b < bars.size(); ++b) {
      const int row = static_cast<int>(b) * kRowsPerBar;
      c.Put(p, kKick, row, NoteNumber("C4"), kKickDrum, 34);
      c.Put(p, kKick, row + 3, NoteNumber("C4"), kKickDrum, 20);
      // b % 2 == 1 puts the rim click on every second bar, on its second beat; it uses the snare
      // channel with the rim instrument.
      if (b % 2 == 1) c.Put(p, kSnare, row + 3, NoteNumber("C4"), kRim, 26);
      for (int r = 0; r < kRowsPerBar; ++r) c.Put(p, kHat, row + r, NoteNumber("C4"), kShaker, shaker[r]);
    }
  }
}
}  // namespace menu

// ---- The sea battle: brisk 4/4 in A minor, one row a sixteenth note.
namespace play {
// As in menu, 1-based positions in ComposePlaySong's list; kBrassEcho is the brass copy pushed
// ninth.
enum { kBrass = 1, kLowBass, kStrings, kHarp, kKickDrum, kSnareDrum, kHiHat, kCrash, kBrassEcho };
constexpr int kRowsPerBar = 16;

const char* const kTuneA1 =
    "E5:4 A5:4 B5:2 C6:2 B5:2 A5:2 | C6:6 A5:2 F5:4 A5:4 | G5:4 E5:4 G5:2 A5:2 G5:2 E5:2 | D5:8 B4:4 D5:4";
const char* const kTuneA2 =
    "E5:4 A5:4 B5:2 C6:2 D6:2 E6:2 | F6:6 E6:2 D6:4 C6:4 | E6:4 D6:2 C6:2 B5:4 G5:4 | B5:4 G#5:4 E5:8";
const char* const kTuneB1 =
    "D5:2 D5:2 F5:2 A5:2 G5:4 F5:4 | E5:2 E5:2 A5:2 C6:2 B5:4 A5:4 | F5:2 F5:2 A5:2 D6:2 C6:4 A5:4 | G#5:4 B5:4 E6:8";
const char* const kTuneB2 =
    "A5:6 G5:2 F5:4 A5:4 | B5:6 A5:2 G5:4 B5:4 | C6:4 B5:2 A5:2 E5:4 A5:4 | G#5:8 B5:4 -:4";
const char* const kTuneC1 =
    "A5:2 C6:2 F6:8 E6:2 C6:2 | D6:2 B5:2 G5:8 B5:2 D6:2 | E6:6 D6:2 C6:4 G5:4 | A5:8 C6:4 E6:4";
const char* const kTuneC2 =
    "A5:2 C6:2 F6:8 E6:2 C6:2 | D6:2 B5:2 G5:8 B5:2 D6:2 | E6:4 D6:4 B5:4 G#5:4 | A5:12 -:4";

void Arrange(TComposer& c, int p, const TSection& s, const std::vector<std::vector<TChord>>& bars) {
  if (s.Parts & kWithLead) c.Melody(p, kLead, ParseMelody(s.Melody, kRowsPerBar), kBrass, 52);
  if (s.Parts & kWithEcho) c.Melody(p, kEcho, ParseMelody(s.Melody, kRowsPerBar), kBrassEcho, 18, 3);
  if (s.Parts & kWithPad) c.HeldChords(p, kPad, 3, bars, kStrings, 18, NoteNumber("A3"), NoteNumber("C5"));
  if (s.Parts & kWithArp)
    c.BrokenChords(p, kArp, bars, {0, 1, 2, 3, 4, 3, 2, 1}, 1, kHarp, 22, NoteNumber("A3"), NoteNumber("E6"));
  if (s.Parts & kWithBass) {
    // Driving eighths with an octave jump, short and punchy.
    const int figure[8] = {0, 0, 12, 0, 0, 0, 12, 0};
    ForEachChord(bars, kRowsPerBar, [&](const TChord& chord, int row) {
      const int root = RootAtOrAbove(chord, NoteNumber("E2"));
      // Each note lasts one sixteenth, cut by the Off on the next row; in a 16-row chord i runs 0
      // to 7 and volumes alternate 44 and 36.
      for (int r = 0, i = 0; r < chord.Rows; r += 2, ++i) {
        c.Put(p, kBass, row + r, root + figure[i % 8], kLowBass, i % 2 == 0 ? 44 : 36);
        c.Off(p, kBass, row + r + 1);
      }
    });
  }
  if (s.Parts & kWithDrums) {
    // Every drum is struck at C4, the note at which, per kInstrumentRate's comment, samples play
    // as recorded.
    const int kick = NoteNumber("C4");
    for (size_t b = 0; b < bars.size(); ++b) {
      const int row = static_cast<int>(b) * kRowsPerBar;
      // Only the last bar of a section with kWithFill gets the fill.
      const bool fillBar = (s.Parts & kWithFill) && b + 1 == bars.size();
      // Kick on rows 0, 8 and 10: beat one, beat three and the eighth after it.
      for (int r : {0, 8, 10}) c.Put(p, kKick, row + r, kick, kKickDrum, 48);
      c.Put(p, kSnare, row + 4, kick, kSnareDrum, 50);
      if (fillBar) {
        // The fill replaces the backbeat on row 12 with a snare hit on each sixteenth of the
        // second half bar, rising in volume from 28 to 49.
        for (int r = 8; r < 16; ++r) c.Put(p, kSnare, row + r, kick, kSnareDrum, 28 + 3 * (r - 8));
      } else {
        c.Put(p, kSnare, row + 12, kick, kSnareDrum, 50);
      }
      // Hats on every eighth, accented at 38 on the quarter beats where r % 4 == 0.
      for (int r = 0; r < kRowsPerBar; r += 2) c.Put(p, kHat, row + r, kick, kHiHat, r % 4 == 0 ? 38 : 26);
    }
  }
  if (s.Parts & kWithCrash) c.Put(p, kExtra, 0, NoteNumber("C4"), kCrash, 36);
}
}  // namespace play

// ---- Game over: slow 4/4 in D minor, one row a sixteenth note.
namespace lose {
enum { kFlute = 1, kReed, kPiano, kLowBass, kStrings, kTimpani, kFluteEcho };
constexpr int kRowsPerBar = 16;

const char* const kTune1 = "D5:4 F5:4 A5:6 G5:2 | F5:8 D5:8 | G5:4 Bb5:4 A5:4 G5:4 | E5:8 C#5:8";
const char* const kTune2 = "D5:4 F5:4 A5:6 Bb5:2 | D6:8 Bb5:4 F5:4 | G5:4 Bb5:4 A5:4 E5:4 | D5:14 -:2";
const char* const kTune3 = "Bb5:6 A5:2 G5:8 | A5:6 G5:2 F5:8 | F5:4 G5:4 F5:4 D5:4 | E5:8 C#5:4 E5:4";
const char* const kTune4 = "D6:6 C6:2 Bb5:8 | A5:6 G5:2 F5:8 | G5:4 Bb5:4 A5:8 | D5:14 -:2";
const char* const kTune5 = "F5:8 D5:8 | G5:8 Bb4:8 | A4:8 C#5:8 | D5:14 -:2";

void Arrange(TComposer& c, int p, const TSection& s, const std::vector<std::vector<TChord>>& bars) {
  const int lead = (s.Parts & kAltLead) ? kReed : kFlute;
  if (s.Parts & kWithLead) c.Melody(p, kLead, ParseMelody(s.Melody, kRowsPerBar), lead, 44);
  if (s.Parts & kWithEcho) c.Melody(p, kEcho, ParseMelody(s.Melody, kRowsPerBar), kFluteEcho, 16, 6);
  if (s.Parts & kWithPad) c.HeldChords(p, kPad, 3, bars, kStrings, 20, NoteNumber("A3"), NoteNumber("Bb4"));
  if (s.Parts & kWithArp)
    c.BrokenChords(p, kArp, bars, {0, 2, 3, 4, 5, 4, 3, 2}, 2, kPiano, 28, NoteNumber("A2"), NoteNumber("D6"));
  ForEachChord(bars, kRowsPerBar, [&](const TChord& chord, int row) {
    const int root = RootAtOrAbove(chord, NoteNumber("D2"));
    if (s.Parts & kWithBass) {
      c.Put(p, kBass, row, root, kLowBass, 38);
      // Bars taken whole by one chord also get a softer note seven semitones up at the half bar,
      // row 8.
      if (chord.Rows >= 16) c.Put(p, kBass, row + 8, root + 7, kLowBass, 28);
    }
    // The timpani strikes the bass root only where a chord starts a bar, so a second chord inside
    // a bar gets no hit.
    if ((s.Parts & kWithTimpani) && chord.StartRow == 0) c.Put(p, kExtra, row, root, kTimpani, 34);
  });
}
}  // namespace lose

}  // namespace

TXmSong ComposeMenuSong() {
  using namespace menu;
  // At speed 6 a row lasts six ticks of 2.5/78 s, about 0.19 s, so a 6-row bar takes 1.15 s and
  // the nine 8-bar sections below, 72 bars, run about 83 s before the song repeats.
  TXmSong song = NewSong("Fair Wind", 6, 78);
  song.Instruments = {MakeFlute(), MakeReed(), MakeHarp(), MakeBass(false), MakeStrings(), MakeKick(), MakeShaker(), MakeSnare()};
  // The rim shot reuses the snare sample at instrument volume 40.
  song.Instruments[kRim - 1].Volume = 40;
  // The copy must be pushed after the eight instruments so it becomes number 9, kFluteEcho, and
  // before SpreadAcross, which pans it apart from the flute.
  song.Instruments.push_back(song.Instruments[kFlute - 1]);
  SpreadAcross(song, {{kFlute, 112}, {kReed, 112}, {kHarp, 92}, {kStrings, 152}, {kShaker, 172}, {kRim, 108}, {kFluteEcho, 192}});
  TComposer composer(song, kRowsPerBar);
  // The opening section plays only harp and bass; drums and echo join in later sections.
  const unsigned band = kWithBass | kWithPad | kWithArp;
  AddSections(song, composer,
              {
                  {"D Bm G A D Bm G A", "", kWithArp | kWithBass},
                  {"D Bm G A D Bm A D", kTuneA, band | kWithLead},
                  {"D G D A Bm G A D", kTuneA2, band | kWithLead},
                  {"Bm G D A Bm G Em A", kTuneB, band | kWithLead | kAltLead | kWithDrums},
                  {"D Bm G A D Bm A D", kTuneA, band | kWithLead | kWithEcho | kWithDrums},
                  {"D G D A Bm G A D", kTuneA2, band | kWithLead | kWithEcho | kWithDrums},
                  {"Bm G D A Bm G Em A", kTuneB, band | kWithLead | kWithEcho},
                  {"D G D A Bm G A D", kTuneA2, band | kWithLead | kAltLead | kWithDrums},
                  {"D G D A D G A D", kTuneOutro, kWithArp | kWithBass | kWithPad | kWithLead},
              },
              &Arrange);
  return song;
}

TXmSong ComposePlaySong() {
  using namespace play;
  // At 150 BPM and speed 6 a row is 0.1 s and a 16-row bar 1.6 s; ten 4-bar sections give 64 s per
  // pass.
  TXmSong song = NewSong("Broadside", 6, 150);
  song.Instruments = {MakeBrassLead(), MakeBass(true), MakeStrings(), MakeHarp(), MakeKick(), MakeSnare(), MakeHiHat(), MakeCrash()};
  song.Instruments.push_back(song.Instruments[kBrass - 1]);
  SpreadAcross(song, {{kBrass, 116}, {kStrings, 144}, {kHarp, 88}, {kSnareDrum, 120}, {kHiHat, 168}, {kCrash, 150}, {kBrassEcho, 196}});
  TComposer composer(song, kRowsPerBar);
  const unsigned band = kWithBass | kWithPad | kWithDrums;
  AddSections(song, composer,
              {
                  {"Am Am F G", "", band | kWithCrash | kWithFill},
                  {"Am F C G", kTuneA1, band | kWithLead | kWithCrash},
                  {"Am F C E", kTuneA2, band | kWithLead | kWithFill},
                  {"Dm Am Dm E", kTuneB1, band | kWithLead | kWithArp},
                  {"F G Am E", kTuneB2, band | kWithLead | kWithArp | kWithFill},
                  {"F G C Am", kTuneC1, band | kWithLead | kWithEcho | kWithArp | kWithCrash},
                  {"F G E Am", kTuneC2, band | kWithLead | kWithEcho | kWithArp | kWithFill},
                  {"Am F C G", kTuneA1, band | kWithLead | kWithEcho | kWithArp | kWithCrash},
                  {"Am F C E", kTuneA2, band | kWithLead | kWithEcho | kWithArp | kWithFill},
                  {"F G E Am", kTuneC2, band | kWithLead | kWithEcho | kWithArp | kWithCrash | kWithFill},
              },
              &Arrange);
  return song;
}

TXmSong ComposeGameOverSong() {
  using namespace lose;
  // At 66 BPM a row is about 0.23 s and a bar 3.6 s; five 4-bar sections give about 73 s per pass.
  TXmSong song = NewSong("Lost at Sea", 6, 66);
  song.Instruments = {MakeFlute(), MakeReed(), MakePiano(), MakeBass(false), MakeStrings(), MakeTimpani()};
  song.Instruments.push_back(song.Instruments[kFlute - 1]);
  SpreadAcross(song, {{kFlute, 116}, {kReed, 116}, {kPiano, 100}, {kStrings, 152}, {kFluteEcho, 190}});
  TComposer composer(song, kRowsPerBar);
  const unsigned band = kWithBass | kWithPad | kWithArp;
  AddSections(song, composer,
              {
                  {"Dm Bb Gm A", kTune1, band | kWithLead},
                  {"Dm Bb Gm+A Dm", kTune2, band | kWithLead},
                  {"Gm Dm Bb A", kTune3, band | kWithLead | kAltLead | kWithTimpani},
                  {"Gm Dm Gm+A Dm", kTune4, band | kWithLead | kAltLead | kWithEcho | kWithTimpani},
                  {"Bb Gm A Dm", kTune5, kWithArp | kWithPad | kWithBass | kWithLead},
              },
              &Arrange);
  return song;
}

}  // namespace soundgen
