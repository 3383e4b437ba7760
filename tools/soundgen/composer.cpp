/*
 * Turns note names, chord symbols and melody text into module note numbers and writes them into
 * the cells of a song's patterns. The free functions parse text into TChord and TMelodyNote
 * values; TComposer keeps a reference to the song and the rows per bar, and every writer goes
 * through Cell, which checks pattern, row and channel. A pattern number must come from NewSection
 * before any writer uses it, and both chord lengths and bar offsets derive from the same rows per
 * bar.
 */
#include "tools/soundgen/composer.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace soundgen {
namespace {

// Reads a capital letter and an optional # or b at pos and leaves pos after them; the +12 and %12
// wrap Cb to 11 and B# to 0. Example: "Bb3" gives 11 - 1 = 10 with pos at 2.
int PitchClass(const std::string& text, size_t& pos) {
  static const int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (pos >= text.size() || text[pos] < 'A' || text[pos] > 'G') throw std::invalid_argument("bad note: " + text);
  int pc = kNatural[text[pos] - 'A'];
  ++pos;
  if (pos < text.size() && text[pos] == '#') { ++pc; ++pos; }
  else if (pos < text.size() && text[pos] == 'b') { --pc; ++pos; }
  return (pc + 12) % 12;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// The text after the root must match a quality exactly: "E7" gives root 4 with {0, 4, 7, 10},
// anything unlisted throws.
TChord ParseChord(const std::string& text) {
  size_t pos = 0;
  TChord chord;
  chord.Root = PitchClass(text, pos);
  const std::string quality = text.substr(pos);
  if (quality == "") chord.Intervals = {0, 4, 7};
  else if (quality == "m") chord.Intervals = {0, 3, 7};
  else if (quality == "7") chord.Intervals = {0, 4, 7, 10};
  else if (quality == "m7") chord.Intervals = {0, 3, 7, 10};
  else if (quality == "sus4") chord.Intervals = {0, 5, 7};
  else throw std::invalid_argument("bad chord: " + text);
  return chord;
}

}  // namespace

// std::stoi reads the octave from what follows the pitch and throws if nothing is there; the
// number is octave*12 + pitch class + 1, so "F#5" gives 60 + 6 + 1 = 67.
int NoteNumber(const std::string& name) {
  size_t pos = 0;
  const int pc = PitchClass(name, pos);
  const int octave = std::stoi(name.substr(pos));
  // Cb and B# cross the octave line the other way.
  const int shift = (name[0] == 'C' && name.find('b') == 1) ? 12 : (name[0] == 'B' && name.find('#') == 1) ? -12 : 0;
  return octave * 12 + pc + 1 + shift;
}

// Chords share the bar by integer division: "Gm+A" at 16 rows gives two 8-row chords starting at 0
// and 8, while three chords at 16 rows get 5 rows each and row 15 is left uncovered.
std::vector<TChord> ParseBar(const std::string& text, int rowsPerBar) {
  const std::vector<std::string> names = Split(text, '+');
  std::vector<TChord> bar;
  const int rows = rowsPerBar / static_cast<int>(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    TChord chord = ParseChord(names[i]);
    chord.StartRow = static_cast<int>(i) * rows;
    chord.Rows = rows;
    bar.push_back(chord);
  }
  return bar;
}

// Steps up one note at a time until the pitch class matches: root A (9) from low 49 (C4) gives 58.
int RootAtOrAbove(const TChord& chord, int low) {
  int note = low;
  while ((note - 1) % 12 != chord.Root) ++note;
  return note;
}

// Each note from low to high is tested against the chord's intervals, so the result is ascending:
// Am between 49 and 60 gives 49, 53 and 58.
std::vector<int> ChordNotes(const TChord& chord, int low, int high) {
  std::vector<int> notes;
  for (int note = low; note <= high; ++note) {
    const int interval = ((note - 1) % 12 - chord.Root + 12) % 12;
    if (std::find(chord.Intervals.begin(), chord.Intervals.end(), interval) != chord.Intervals.end()) notes.push_back(note);
  }
  return notes;
}

// Rows count from the start of the whole text, not of each bar, and each bar's lengths must sum to
// rowsPerBar or it throws: "D5:2 E5:1 | -:3" at 3 rows per bar gives rows 0, 2 and 3.
std::vector<TMelodyNote> ParseMelody(const std::string& text, int rowsPerBar) {
  std::vector<TMelodyNote> melody;
  int row = 0;
  for (const std::string& bar : Split(text, '|')) {
    const int barStart = row;
    std::stringstream tokens(bar);
    std::string token;
    while (tokens >> token) {
      const size_t colon = token.find(':');
      if (colon == std::string::npos) throw std::invalid_argument("note without length: " + token);
      const std::string name = token.substr(0, colon);
      const int rows = std::stoi(token.substr(colon + 1));
      melody.push_back(TMelodyNote{row, name == "-" ? 0 : NoteNumber(name), rows});
      row += rows;
    }
    if (row - barStart != rowsPerBar) throw std::invalid_argument("bar does not add up: " + bar);
  }
  return melody;
}

int TComposer::NewSection(int bars) {
  song_.Patterns.emplace_back(bars * rowsPerBar_, song_.Channels);
  return static_cast<int>(song_.Patterns.size()) - 1;
}

TXmCell& TComposer::Cell(int pattern, int channel, int row) {
  TXmPattern& p = song_.Patterns.at(static_cast<size_t>(pattern));
  // at() rejects a bad pattern number; cells are stored row by row, Channels cells per row.
  if (row < 0 || row >= p.Rows || channel < 0 || channel >= song_.Channels) throw std::out_of_range("cell outside the pattern");
  return p.Cells[static_cast<size_t>(row * song_.Channels + channel)];
}

void TComposer::Put(int pattern, int channel, int row, int note, int instrument, int volume) {
  TXmCell& cell = Cell(pattern, channel, row);
  cell.Note = static_cast<uint8_t>(note);
  cell.Instrument = static_cast<uint8_t>(instrument);
  // The volume is clamped to 0..64 and offset by 0x10, so 72 is stored as 0x50.
  cell.Volume = static_cast<uint8_t>(0x10 + std::clamp(volume, 0, 64));
}

void TComposer::Off(int pattern, int channel, int row) {
  TXmCell& cell = Cell(pattern, channel, row);
  // A note already in the cell wins; only an empty cell gets the note-off.
  if (cell.Note == 0) cell.Note = kNoteOff;
}

void TComposer::Melody(int pattern, int channel, const std::vector<TMelodyNote>& melody, int instrument, int volume,
                       int delayRows) {
  const int rows = song_.Patterns.at(static_cast<size_t>(pattern)).Rows;
  for (const TMelodyNote& n : melody) {
    const int row = n.Row + delayRows;
    // Parsed melody rows only rise, so the first one pushed past the pattern's end ends the loop.
    if (row >= rows) break;
    if (n.Note == 0) Off(pattern, channel, row);
    else Put(pattern, channel, row, n.Note, instrument, volume);
  }
}

void TComposer::HeldChords(int pattern, int firstChannel, int voices, const std::vector<std::vector<TChord>>& bars,
                           int instrument, int volume, int low, int high) {
  std::vector<int> sounding(static_cast<size_t>(voices), 0);
  for (size_t b = 0; b < bars.size(); ++b) {
    for (const TChord& chord : bars[b]) {
      std::vector<int> notes = ChordNotes(chord, low, high);
      // Keep the voices close to where they were: each takes the nearest chord note still free.
      std::vector<int> chosen(static_cast<size_t>(voices), 0);
      for (int v = 0; v < voices; ++v) {
        // A voice with no note yet aims at a spread of the chord notes: 3 voices over 5 notes aim
        // at indices 0, 1 and 3. min_element keeps the first of two equally near notes, the lower
        // one, and erasing each pick stops two voices sharing a note; when voices outnumber notes,
        // the rest keep 0 and are not struck.
        const int want = sounding[v] ? sounding[v] : notes[std::min(notes.size() - 1, static_cast<size_t>(v) * notes.size() / voices)];
        auto best = std::min_element(notes.begin(), notes.end(), [want](int a, int c) { return std::abs(a - want) < std::abs(c - want); });
        if (best == notes.end()) break;
        chosen[v] = *best;
        notes.erase(best);
      }
      const int row = static_cast<int>(b) * rowsPerBar_ + chord.StartRow;
      for (int v = 0; v < voices; ++v) {
        if (chosen[v] != 0 && chosen[v] != sounding[v]) Put(pattern, firstChannel + v, row, chosen[v], instrument, volume);
        sounding[v] = chosen[v];
      }
    }
  }
}

void TComposer::BrokenChords(int pattern, int channel, const std::vector<std::vector<TChord>>& bars,
                             const std::vector<int>& figure, int step, int instrument, int volume, int low, int high) {
  int count = 0;
  for (size_t b = 0; b < bars.size(); ++b) {
    for (const TChord& chord : bars[b]) {
      const std::vector<int> notes = ChordNotes(chord, RootAtOrAbove(chord, low), high);
      // The notes start at the root at or above low, so figure value 0 is the root and larger
      // values are clamped to the top note; with step 2 an 8-row chord gets notes on rows 0, 2, 4
      // and 6.
      for (int r = 0, i = 0; r < chord.Rows; r += step, ++i) {
        const int pick = figure[static_cast<size_t>(i) % figure.size()];
        const int note = notes[std::min(static_cast<size_t>(pick), notes.size() - 1)];
        const int accent = (r == 0) ? 8 : 0;
        // count runs across the whole call, so the channel keeps alternating across chord changes;
        // each chord's first note gets +8 before Put clamps the volume.
        Put(pattern, channel + (count++ % 2), static_cast<int>(b) * rowsPerBar_ + chord.StartRow + r, note, instrument,
            volume + accent);
      }
    }
  }
}

}  // namespace soundgen
