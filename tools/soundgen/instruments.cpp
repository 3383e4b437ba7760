/*
 * Synthesises every sampled instrument of the music as floats and turns each into a TXmInstrument.
 * Cycle builds whole periods of a harmonic sum, ToSample normalises and rounds floats to 16-bit,
 * Pitched wraps a sample with kInstrumentRelativeNote and can loop all of it, and Drum fades the
 * ends before wrapping a sample without a loop. Sustained tones are short loops shaped by a volume
 * envelope, sustain point, fade-out and vibrato, while plucked, struck and percussive sounds are
 * rendered at full length. Each noise-based sound seeds its own TNoise with a fixed value, so
 * every run writes the same samples.
 */
#include "tools/soundgen/instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {
namespace {

// 33452 / 128 = 261.34 Hz, the pitch of one period of kInstrumentPeriod samples at
// kInstrumentRate; the unlooped pitched sounds use it so they sound in tune with the looped
// cycles.
constexpr double kBaseHz = static_cast<double>(kInstrumentRate) / kInstrumentPeriod;

// Takes the wave by value and normalises that copy, then clamps and scales it to 16-bit; with peak
// 0.8 the loudest sample becomes lround(0.8 × 32767) = 26214.
std::vector<int16_t> ToSample(std::vector<float> wave, double peak) {
  Normalize(wave, peak);
  std::vector<int16_t> out(wave.size());
  for (size_t i = 0; i < wave.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(wave[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

// One period of a sum of harmonics (amplitude per harmonic, starting with the fundamental).
std::vector<float> Cycle(const std::vector<double>& harmonics, int cycles = 1) {
  // Harmonic h+1 completes exactly h+1 cycles every kInstrumentPeriod samples, so the result
  // repeats every 128 samples whatever cycles is and a loop over all of it has no seam; {1.0,
  // 0.22} gives 1.0 at i = 32, where the second harmonic crosses zero.
  std::vector<float> wave(static_cast<size_t>(kInstrumentPeriod * cycles));
  for (size_t i = 0; i < wave.size(); ++i) {
    double v = 0.0;
    for (size_t h = 0; h < harmonics.size(); ++h)
      v += harmonics[h] * std::sin(2.0 * kPi * static_cast<double>(h + 1) * static_cast<double>(i) / kInstrumentPeriod);
    wave[i] = static_cast<float>(v);
  }
  return wave;
}

TXmInstrument Pitched(const char* name, std::vector<int16_t> sample, bool looped) {
  TXmInstrument ins;
  ins.Name = name;
  ins.RelativeNote = kInstrumentRelativeNote;
  // A looped sample repeats from its first to its last sample, which suits the whole-period waves
  // from Cycle; unlooped samples keep the loop fields as TXmInstrument sets them.
  if (looped) {
    ins.LoopStart = 0;
    ins.LoopLength = static_cast<uint32_t>(sample.size());
  }
  ins.Sample = std::move(sample);
  return ins;
}

TXmInstrument Drum(const char* name, std::vector<float> wave, double peak) {
  // At kInstrumentRate the 0.3 ms fade-in covers 10 samples and the 8 ms fade-out 267, so a hit
  // neither clicks on nor stops with a jump.
  SmoothEnds(wave, kInstrumentRate, 0.3, 8.0);
  TXmInstrument ins;
  ins.Name = name;
  ins.RelativeNote = kInstrumentRelativeNote;
  ins.Sample = ToSample(std::move(wave), peak);
  return ins;
}

}  // namespace

TXmInstrument MakeFlute() {
  // Mostly fundamental with a breath of upper partials; a gentle vibrato.
  TXmInstrument ins = Pitched("flute", ToSample(Cycle({1.0, 0.22, 0.09, 0.04, 0.02}), 0.8), true);
  // Envelope points are (tick, volume 0 to 64); SustainPoint 2 is the index of (14, 50), the level
  // held while the note is on.
  ins.VolumeEnvelope = {{0, 0}, {4, 60}, {14, 50}, {30, 0}};
  ins.SustainPoint = 2;
  ins.FadeOut = 0x180;
  ins.VibratoSweep = 48;
  ins.VibratoDepth = 6;
  ins.VibratoRate = 10;
  return ins;
}

TXmInstrument MakeReed() {
  // Odd harmonics strong, like a clarinet.
  TXmInstrument ins = Pitched("reed", ToSample(Cycle({1.0, 0.05, 0.5, 0.04, 0.28, 0.02, 0.14, 0.0, 0.06}), 0.8), true);
  ins.VolumeEnvelope = {{0, 0}, {3, 64}, {12, 52}, {26, 0}};
  ins.SustainPoint = 2;
  ins.FadeOut = 0x200;
  ins.VibratoSweep = 64;
  ins.VibratoDepth = 4;
  ins.VibratoRate = 12;
  return ins;
}

TXmInstrument MakeBrassLead() {
  // A saw with its top rolled off: bright, but not harsh.
  std::vector<double> harmonics;
  for (int h = 1; h <= 18; ++h) harmonics.push_back(1.0 / h * std::exp(-0.12 * h));
  TXmInstrument ins = Pitched("brass", ToSample(Cycle(harmonics), 0.75), true);
  ins.VolumeEnvelope = {{0, 10}, {2, 64}, {8, 48}, {20, 0}};
  ins.SustainPoint = 2;
  ins.FadeOut = 0x300;
  ins.VibratoSweep = 80;
  ins.VibratoDepth = 5;
  ins.VibratoRate = 14;
  return ins;
}

TXmInstrument MakeHarp() {
  // A plucked string: a delay line of soft noise, averaged as it goes round.
  TNoise noise(0x4A52);
  // The line is one period long, so the plucked tone starts at kBaseHz before the FineTune
  // correction; it is filled with noise softened by a 5000 Hz low-pass.
  std::vector<double> line(kInstrumentPeriod);
  TLowPass soften;
  for (double& v : line) v = soften.Run(noise.Next(), 5000.0, kInstrumentRate);
  const size_t length = static_cast<size_t>(1.6 * kInstrumentRate);
  std::vector<float> wave(length);
  for (size_t i = 0; i < length; ++i) {
    const size_t k = i % kInstrumentPeriod;
    const double next = line[(k + 1) % kInstrumentPeriod];
    wave[i] = static_cast<float>(line[k]);
    // Each pass replaces a sample by 0.4985 times its sum with the next one, an average with gain
    // 0.997, so high partials die faster than low ones; over 1.6 s (53523 samples, about 418
    // passes) that gain alone falls to about 0.285.
    line[k] = 0.4985 * (line[k] + next);
  }
  SmoothEnds(wave, kInstrumentRate, 0.5, 40.0);
  TXmInstrument ins = Pitched("harp", ToSample(std::move(wave), 0.85), false);
  // Averaging neighbours shortens the string by half a sample: tune it down to match.
  ins.FineTune = -9;
  return ins;
}

TXmInstrument MakePiano() {
  // A soft electric piano: harmonics that fade at different speeds, plus a short tine.
  const size_t length = static_cast<size_t>(2.4 * kInstrumentRate);
  std::vector<float> wave(length);
  struct Partial { double Ratio, Amplitude, Decay; };
  const Partial partials[] = {{1.0, 1.0, 1.1}, {2.0, 0.35, 2.5}, {3.0, 0.12, 4.0}, {4.0, 0.06, 6.0}, {7.0, 0.08, 14.0}};
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kInstrumentRate;
    double v = 0.0;
    // Each partial decays on its own clock: after one second the fundamental is at exp(-1.1) =
    // 0.33 and the seventh-harmonic tine at exp(-14), under a millionth.
    for (const Partial& p : partials) v += p.Amplitude * std::exp(-p.Decay * t) * std::sin(2.0 * kPi * kBaseHz * p.Ratio * t);
    wave[i] = static_cast<float>(v);
  }
  SmoothEnds(wave, kInstrumentRate, 1.0, 60.0);
  return Pitched("piano", ToSample(std::move(wave), 0.85), false);
}

TXmInstrument MakeBass(bool bright) {
  std::vector<double> harmonics;
  // The bright bass sums 14 harmonics falling as exp(-0.1h), the soft one 7 falling as
  // exp(-0.35h); the second harmonic is 0.41 in the first against 0.25 in the second.
  const int top = bright ? 14 : 7;
  for (int h = 1; h <= top; ++h) harmonics.push_back(1.0 / h * std::exp(-(bright ? 0.1 : 0.35) * h));
  TXmInstrument ins = Pitched(bright ? "drive bass" : "soft bass", ToSample(Cycle(harmonics), 0.85), true);
  ins.VolumeEnvelope = {{0, 64}, {6, 54}, {30, 40}, {38, 0}};
  ins.SustainPoint = 2;
  ins.FadeOut = 0x600;
  return ins;
}

TXmInstrument MakeStrings() {
  // Three slightly detuned saws (127, 128 and 129 cycles in the loop) make a
  // slow chorus that repeats without a seam.
  constexpr int kCycles = 128;
  // 128 × 128 = 16384 samples, about 0.49 s. Every voice fits a whole number of cycles of every
  // harmonic into that length, so the loop joins cleanly; voice 0 sits exactly at kBaseHz, the
  // others 1/128 flat and sharp, drifting back into step once per loop.
  const size_t length = static_cast<size_t>(kInstrumentPeriod) * kCycles;
  std::vector<float> wave(length);
  for (int voice = -1; voice <= 1; ++voice) {
    const double cyclesInLoop = kCycles + voice;
    for (int h = 1; h <= 12; ++h) {
      const double amplitude = 1.0 / h * std::exp(-0.25 * h);
      const double phase = 0.7 * (voice + 1) * h;
      for (size_t i = 0; i < length; ++i)
        wave[i] += static_cast<float>(amplitude * std::sin(2.0 * kPi * h * cyclesInLoop * static_cast<double>(i) / length + phase));
    }
  }
  TXmInstrument ins = Pitched("strings", ToSample(std::move(wave), 0.8), true);
  ins.VolumeEnvelope = {{0, 0}, {24, 54}, {48, 48}, {96, 0}};
  ins.SustainPoint = 2;
  ins.FadeOut = 0x140;
  return ins;
}

TXmInstrument MakeKick() {
  const size_t length = static_cast<size_t>(0.42 * kInstrumentRate);
  std::vector<float> wave(length);
  double phase = 0.0;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kInstrumentRate;
    // The pitch glides from 155 Hz towards 45 Hz; at 0.1 s it is 45 + 110 × exp(-2.8), about 51.7
    // Hz.
    const double hz = 45.0 + 110.0 * std::exp(-t * 28.0);
    // Accumulating phase, instead of computing sin(2π·hz·t), keeps the wave continuous while the
    // frequency changes.
    phase += 2.0 * kPi * hz / kInstrumentRate;
    wave[i] = static_cast<float>(std::sin(phase) * std::exp(-t * 7.5));
  }
  return Drum("kick", std::move(wave), 0.95);
}

TXmInstrument MakeSnare() {
  const size_t length = static_cast<size_t>(0.26 * kInstrumentRate);
  std::vector<float> wave(length);
  TNoise noise(0x5A4E);
  TBandPass band;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kInstrumentRate;
    // A 185 Hz tone gives the drum body and band-passed noise at 3200 Hz the rattle; the body dies
    // faster (exp(-30t)) than the rattle (exp(-16t)).
    const double body = std::sin(2.0 * kPi * 185.0 * t) * std::exp(-t * 30.0);
    const double rattle = band.Run(noise.Next(), 3200.0, 0.9, kInstrumentRate) * std::exp(-t * 16.0);
    wave[i] = static_cast<float>(0.6 * body + rattle);
  }
  return Drum("snare", std::move(wave), 0.85);
}

TXmInstrument MakeHiHat() {
  const size_t length = static_cast<size_t>(0.09 * kInstrumentRate);
  std::vector<float> wave(length);
  TNoise noise(0x4848);
  TLowPass low;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kInstrumentRate;
    const double n = noise.Next();
    // Noise minus its own 6000 Hz low-pass leaves only what lies above it, a high-pass.
    wave[i] = static_cast<float>((n - low.Run(n, 6000.0, kInstrumentRate)) * std::exp(-t * 55.0));
  }
  return Drum("hihat", std::move(wave), 0.6);
}

TXmInstrument MakeShaker() {
  const size_t length = static_cast<size_t>(0.14 * kInstrumentRate);
  std::vector<float> wave(length);
  TNoise noise(0x5348);
  TBandPass band;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kInstrumentRate;
    const double swell = std::sin(kPi * std::min(1.0, t / 0.14));
    wave[i] = static_cast<float>(band.Run(noise.Next(), 5500.0, 1.2, kInstrumentRate) * swell * swell);
  }
  return Drum("shaker", std::move(wave), 0.5);
}

TXmInstrument MakeCrash() {
  const size_t length = static_cast<size_t>(1.6 * kInstrumentRate);
  std::vector<float> wave(length);
  TNoise noise(0x4352);
  TLowPass low, air;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kInstrumentRate;
    const double n = noise.Next();
    const double bright = n - low.Run(n, 3000.0, kInstrumentRate);
    // The 3000 Hz subtraction removes the low end and the 11000 Hz low-pass takes off the very
    // top; exp(-2.6t) leaves about 1.6% at the end of 1.6 s.
    wave[i] = static_cast<float>(air.Run(bright, 11000.0, kInstrumentRate) * std::exp(-t * 2.6));
  }
  return Drum("crash", std::move(wave), 0.55);
}

TXmInstrument MakeTimpani() {
  // A pitched drum: the fundamental, a slightly sharp overtone and a soft mallet thud.
  const size_t length = static_cast<size_t>(1.5 * kInstrumentRate);
  std::vector<float> wave(length);
  TNoise noise(0x5449);
  TLowPass thud;
  for (size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kInstrumentRate;
    const double tone = std::sin(2.0 * kPi * kBaseHz * t) * std::exp(-t * 2.2) +
                        0.4 * std::sin(2.0 * kPi * kBaseHz * 1.5 * t) * std::exp(-t * 4.0);
    const double mallet = thud.Run(noise.Next(), 400.0, kInstrumentRate) * std::exp(-t * 30.0);
    wave[i] = static_cast<float>(tone + 2.0 * mallet);
  }
  SmoothEnds(wave, kInstrumentRate, 0.5, 60.0);
  return Pitched("timpani", ToSample(std::move(wave), 0.85), false);
}

}  // namespace soundgen
