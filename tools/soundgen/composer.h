#pragma once
// Writing music into patterns: note names, chord symbols, melodies written as
// text, and the accompaniment figures (bass, held chords, broken chords, drums)
// that follow a chord progression.
#include <string>
#include <vector>

#include "tools/soundgen/xm_writer.h"

namespace soundgen {

// "C4", "F#5", "Bb3" -> the module's note number (C-4 = 49).
int NoteNumber(const std::string& name);

struct TChord {
  int Root = 0;                // 0 = C ... 11 = B
  std::vector<int> Intervals;  // from the root, in semitones
  int StartRow = 0;            // rows into the bar
  int Rows = 0;
};

// One bar: "Am", "F#", "E7", or two chords halving the bar: "Gm+A".
std::vector<TChord> ParseBar(const std::string& text, int rowsPerBar);

// The chord's root: the lowest note at or above `low` with the root's pitch.
int RootAtOrAbove(const TChord& chord, int low);
// Chord tones sorted upwards, each octave of the chord between `low` and `high` note numbers.
std::vector<int> ChordNotes(const TChord& chord, int low, int high);

struct TMelodyNote {
  int Row;   // from the start of the section
  int Note;  // 0 = rest
  int Rows;
};

// "D5:2 E5:1 | -:3 ..." : note or rest ("-") with its length in rows; "|" marks
// a bar and every bar must add up to rowsPerBar.
std::vector<TMelodyNote> ParseMelody(const std::string& text, int rowsPerBar);

// A song under construction: sections of whole bars, one pattern each.
class TComposer {
 public:
  TComposer(TXmSong& song, int rowsPerBar) : song_(song), rowsPerBar_(rowsPerBar) {}

  int RowsPerBar() const { return rowsPerBar_; }
  // A new pattern of `bars` bars; returns its number.
  int NewSection(int bars);
  void Put(int pattern, int channel, int row, int note, int instrument, int volume);
  void Off(int pattern, int channel, int row);

  // The melody on one channel; a rest sends the note off.
  void Melody(int pattern, int channel, const std::vector<TMelodyNote>& melody, int instrument, int volume, int delayRows = 0);
  // Each chord held on `voices` channels from `firstChannel`; a voice whose note
  // stays is not struck again.
  void HeldChords(int pattern, int firstChannel, int voices, const std::vector<std::vector<TChord>>& bars,
                  int instrument, int volume, int low, int high);
  // Broken chords: `figure` picks from the chord's notes between low and high, one per `step` rows,
  // alternating between two channels so that the notes ring on.
  void BrokenChords(int pattern, int channel, const std::vector<std::vector<TChord>>& bars, const std::vector<int>& figure,
                    int step, int instrument, int volume, int low, int high);

 private:
  TXmCell& Cell(int pattern, int channel, int row);

  TXmSong& song_;
  int rowsPerBar_;
};

}  // namespace soundgen
