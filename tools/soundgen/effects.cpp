/*
 * Synthesises the game's sound effects as float samples, each paired with a file name. Each effect
 * builds its sound from Ping, Blast or its own oscillator loop, layers pieces at sample offsets
 * with MixIn, and hands the result to Finish, which softens the ends of mono sounds, normalises
 * them to a peak and packs name, rate and channels. Noise comes from TNoise generators seeded with
 * fixed constants. Effects run at 22050 Hz mono, except Fanfare at 44100 Hz and SeaWaves, whose
 * stereo samples are interleaved left, right.
 */
#include "tools/soundgen/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/synth.h"

namespace soundgen {
namespace {

constexpr int kRate = 22050;
constexpr int kFanfareRate = 44100;

double Time(size_t i, int rate) { return static_cast<double>(i) / rate; }

// A struck piece of metal or a click: a few damped partials.
std::vector<float> Ping(double seconds, int rate, const std::vector<double>& partialsHz, double decay) {
  std::vector<float> out = Silence(seconds, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i, rate);
    double v = 0.0;
    // Partial k decays (1 + 0.6k) times as fast and is scaled by 1/(1 + k): the second partial
    // dies 1.6 times as fast at half the level.
    for (size_t k = 0; k < partialsHz.size(); ++k)
      v += std::sin(2.0 * kPi * partialsHz[k] * t) * std::exp(-decay * (1.0 + 0.6 * k) * t) / (1.0 + k);
    out[i] = static_cast<float>(v);
  }
  return out;
}

// A blast: noise through a closing low-pass plus a falling low thump.
std::vector<float> Blast(double seconds, uint32_t seed, double startCutoff, double endCutoff, double decay,
                         double thumpHz, double thumpLevel) {
  std::vector<float> out = Silence(seconds, kRate);
  TNoise noise(seed);
  TLowPass low, low2;
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i, kRate);
    // The cutoff slides from startCutoff to endCutoff with about 5% of the gap left after 0.5 s
    // (e^-3), so the noise darkens as it fades.
    const double cutoff = endCutoff + (startCutoff - endCutoff) * std::exp(-t * 6.0);
    // The noise goes through both filters in turn at the same cutoff.
    const double rumble = low2.Run(low.Run(noise.Next(), cutoff, kRate), cutoff, kRate);
    // The thump's pitch starts at thumpHz and falls towards half of it.
    phase += 2.0 * kPi * thumpHz * (0.5 + 0.5 * std::exp(-t * 8.0)) / kRate;
    const double thump = thumpLevel * std::sin(phase) * std::exp(-t * 9.0);
    // A 3 ms ramp, so the burst does not begin on a full-level step.
    const double attack = std::min(1.0, t / 0.003);
    out[i] = static_cast<float>(attack * (3.0 * rumble + thump) * std::exp(-t * decay));
  }
  return out;
}

TSoundEffect Finish(const char* name, std::vector<float> samples, double fadeOutMs, double peak = 0.89,
                    int rate = kRate, int channels = 1) {
  // Only mono sounds get SmoothEnds; the stereo sea shapes its own fades.
  if (channels == 1) SmoothEnds(samples, rate, 1.5, fadeOutMs);
  Normalize(samples, peak);
  return TSoundEffect{name, rate, channels, std::move(samples)};
}

TSoundEffect MenuClick() {
  std::vector<float> click = Ping(0.06, kRate, {2400.0, 3700.0}, 90.0);
  TNoise noise(0x434C);
  // The noise under the click decays as e^-400t, under 2% after 10 ms.
  for (size_t i = 0; i < click.size(); ++i) click[i] += static_cast<float>(0.4 * noise.Next() * std::exp(-Time(i, kRate) * 400.0));
  return Finish("CLICK20.wav", std::move(click), 8.0, 0.7);
}

TSoundEffect ConfirmClick() {
  // Two quick rising blips: a "tick-tock" that says yes.
  std::vector<float> out = Silence(0.13, kRate);
  MixIn(out, Ping(0.05, kRate, {1320.0, 2640.0}, 70.0), 0, 1.0);
  // The second blip starts at 0.055 s, sample 1212, and ends at 0.125 s, inside the 0.13 s buffer.
  MixIn(out, Ping(0.07, kRate, {1980.0, 3960.0}, 60.0), static_cast<size_t>(0.055 * kRate), 1.0);
  return Finish("BULLET13.wav", std::move(out), 10.0, 0.75);
}

TSoundEffect CannonShot() {
  return Finish("explode1.wav", Blast(0.8, 0x5348, 5000.0, 300.0, 5.5, 70.0, 0.8), 60.0);
}

TSoundEffect BigExplosion() {
  std::vector<float> out = Blast(2.0, 0x4245, 4000.0, 180.0, 2.2, 50.0, 1.0);
  // Debris crackling through the rumble.
  TNoise noise(0x4352);
  for (int k = 0; k < 28; ++k) {
    // Pings fall at random times from 0.05 to 1.2 s, quieter the later they come: 0.35 near the
    // start, about 0.06 at 1.2 s.
    const size_t at = static_cast<size_t>(noise.Uniform(0.05, 1.2) * kRate);
    const double level = 0.35 * std::exp(-static_cast<double>(at) / kRate * 1.5);
    MixIn(out, Ping(0.03, kRate, {noise.Uniform(700.0, 2500.0)}, 160.0), at, level);
  }
  return Finish("us_explosion.wav", std::move(out), 150.0);
}

TSoundEffect SmallExplosion() {
  return Finish("explosion.wav", Blast(0.55, 0x534D, 7000.0, 600.0, 8.0, 110.0, 0.4), 50.0, 0.8);
}

TSoundEffect WoodBreak() {
  std::vector<float> out = Silence(0.7, kRate);
  TNoise noise(0x574F);
  // Splinters: short bursts of band-limited noise, each ringing at a wooden pitch.
  for (int k = 0; k < 14; ++k) {
    // The first splinter is at 0 s at full level; the other 13 start by 0.32 s at random levels,
    // so all end by 0.44 s.
    const double start = k == 0 ? 0.0 : noise.Uniform(0.0, 0.32);
    const double pitch = noise.Uniform(250.0, 900.0);
    std::vector<float> crack = Silence(0.12, kRate);
    TBandPass band;
    for (size_t i = 0; i < crack.size(); ++i) {
      const double t = Time(i, kRate);
      crack[i] = static_cast<float>(band.Run(noise.Next(), pitch * 3.0, 2.0, kRate) * std::exp(-t * 60.0) +
                                    0.5 * std::sin(2.0 * kPi * pitch * t) * std::exp(-t * 35.0));
    }
    MixIn(out, crack, static_cast<size_t>(start * kRate), k == 0 ? 1.0 : noise.Uniform(0.3, 0.8));
  }
  return Finish("WoodBreak.wav", std::move(out), 80.0);
}

TSoundEffect BigGun() {
  std::vector<float> boom = Blast(1.4, 0x4247, 2500.0, 120.0, 3.2, 45.0, 1.4);
  // The report comes back off the shore.
  std::vector<float> out = boom;
  // The echo is the same blast at 0.23 s and 0.3 level; out starts as a copy of boom, so both have
  // the same length.
  MixIn(out, boom, static_cast<size_t>(0.23 * kRate), 0.3);
  return Finish("BIGGUN.wav", std::move(out), 120.0, 0.92);
}

TSoundEffect Fanfare() {
  // Three trumpets: a pickup triplet and a held major chord, C major.
  const int rate = kFanfareRate;
  std::vector<float> out = Silence(2.1, rate);
  struct Note { double Start, Length, Hz; };
  const Note notes[] = {
      {0.00, 0.14, 392.00}, {0.15, 0.14, 392.00}, {0.30, 0.14, 392.00},
      {0.45, 0.40, 523.25}, {0.88, 0.20, 392.00}, {1.10, 0.95, 523.25},
      {1.10, 0.95, 659.26}, {1.10, 0.95, 783.99},
  };
  for (const Note& n : notes) {
    std::vector<float> tone = Silence(n.Length, rate);
    TLowPass brassy;
    double phase = 0.0;
    for (size_t i = 0; i < tone.size(); ++i) {
      const double t = Time(i, rate);
      // Vibrato starts only after 0.25 s, so the short pickup notes stay steady.
      const double vibrato = t > 0.25 ? 1.0 + 0.006 * std::sin(2.0 * kPi * 5.5 * t) : 1.0;
      // phase counts cycles, and its fractional part makes a saw from -1 to 1.
      phase += n.Hz * vibrato / rate;
      const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
      const double attack = std::min(1.0, t / 0.03);
      const double release = std::min(1.0, (n.Length - t) / 0.05);
      // The filter opens with the attack to about 4250 Hz at 30 ms and then closes, so the onset
      // is brighter than the held tone.
      const double cutoff = 900.0 + 3500.0 * attack * std::exp(-t * 1.5);
      tone[i] = static_cast<float>(brassy.Run(saw, cutoff, rate) * attack * release);
    }
    MixIn(out, tone, static_cast<size_t>(n.Start * rate), 1.0);
  }
  return Finish("FANFARE.wav", std::move(out), 40.0, 0.89, rate);
}

TSoundEffect DrumRoll() {
  // A snare roll swelling for a second and a half, then the final stroke.
  std::vector<float> out = Silence(2.2, kRate);
  TNoise noise(0x4452);
  // Every stroke draws from the same noise generator, so no two strokes are alike.
  auto stroke = [&](double level, double length) {
    std::vector<float> hit = Silence(length, kRate);
    TBandPass band;
    for (size_t i = 0; i < hit.size(); ++i) {
      const double t = Time(i, kRate);
      hit[i] = static_cast<float>(level * (band.Run(noise.Next(), 3000.0, 0.8, kRate) * std::exp(-t * 25.0) +
                                           0.5 * std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t * 40.0)));
    }
    return hit;
  };
  const double rollEnd = 1.5;
  // A stroke every 45 ms, 34 of them before 1.5 s, rising in level from 0.25 towards 0.8.
  for (double t = 0.0; t < rollEnd; t += 0.045) MixIn(out, stroke(0.25 + 0.55 * t / rollEnd, 0.12), static_cast<size_t>(t * kRate), 1.0);
  // The final stroke is louder and 0.6 s long, ending at 2.1 s.
  MixIn(out, stroke(1.4, 0.6), static_cast<size_t>(rollEnd * kRate), 1.0);
  return Finish("DRUMROL4.wav", std::move(out), 150.0);
}

TSoundEffect Glide() {
  // A bright tone sliding up two octaves, with a shimmer an octave above.
  std::vector<float> out = Silence(1.2, kRate);
  double phase = 0.0, phase2 = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i, kRate);
    // The frequency rises exponentially: 330 Hz at 0 s, 660 Hz at 0.45 s, 1320 Hz from 0.9 s on.
    const double hz = 330.0 * std::pow(4.0, std::min(1.0, t / 0.9));
    phase += hz / kRate;
    phase2 += 2.0 * hz / kRate;
    // A triangle from the fractional phase: -1 at phase 0, +1 at half a cycle.
    const double tri = 1.0 - 4.0 * std::fabs(phase - std::floor(phase) - 0.5);
    // The fade-out over the last 0.3 s reaches 0 at 1.2 s, the buffer's end.
    const double envelope = std::min(1.0, t / 0.05) * std::min(1.0, (1.2 - t) / 0.3);
    out[i] = static_cast<float>(envelope * (tri + 0.3 * std::sin(2.0 * kPi * phase2)));
  }
  return Finish("GLIDE.wav", std::move(out), 30.0, 0.8);
}

TSoundEffect SeaWaves() {
  // Surf: two swells of filtered noise, a little different on each side.
  const double seconds = 4.0;
  // 88200 frames, each a left and a right sample side by side.
  const size_t frames = static_cast<size_t>(seconds * kRate);
  std::vector<float> out(frames * 2);
  TNoise left(0x5345), right(0x4157);
  TLowPass lowL, lowR, hissL, hissR;
  for (size_t i = 0; i < frames; ++i) {
    const double t = Time(i, kRate);
    // sin² of πt/2 repeats every 2 s, peaking at 1 s and 3 s; the swell runs from 0.15 to 1 and
    // opens the cutoff from 400 to 2200 Hz.
    const double swell = 0.15 + 0.85 * std::pow(std::sin(kPi * t / 2.0), 2.0);  // two crests
    const double cutoff = 400.0 + 1800.0 * swell;
    const double fade = std::min(1.0, t / 0.4) * std::min(1.0, (seconds - t) / 0.6);
    // Each side draws two values per frame from its own generator, one for the body and one for
    // the 6 kHz hiss; the right side's cutoff is 10% lower.
    const double l = lowL.Run(left.Next(), cutoff, kRate) + 0.15 * hissL.Run(left.Next(), 6000.0, kRate);
    const double r = lowR.Run(right.Next(), cutoff * 0.9, kRate) + 0.15 * hissR.Run(right.Next(), 6000.0, kRate);
    out[2 * i] = static_cast<float>(fade * swell * l);
    out[2 * i + 1] = static_cast<float>(fade * swell * r);
  }
  // Fade-out 0 and two channels: the fades are already applied in the loop.
  return Finish("SEAWAVES.wav", std::move(out), 0.0, 0.7, kRate, 2);
}

TSoundEffect CoinDrop() {
  // A coin landing and bouncing to rest: metallic pings closer and softer each time.
  std::vector<float> out = Silence(0.6, kRate);
  // The gaps shrink 0.13, 0.10, 0.07, 0.05, 0.035 s and each ping is 0.72 times the last, the
  // sixth at about 0.19.
  const double bounces[] = {0.0, 0.13, 0.23, 0.3, 0.35, 0.385};
  for (size_t k = 0; k < std::size(bounces); ++k) {
    const double level = std::pow(0.72, static_cast<double>(k));
    MixIn(out, Ping(0.2, kRate, {2637.0, 3951.0, 5920.0}, 22.0), static_cast<size_t>(bounces[k] * kRate), level);
  }
  return Finish("COIN_DRO.wav", std::move(out), 60.0, 0.8);
}

TSoundEffect HullHit() {
  // The ship is struck: a dull knock on the hull and the crunch of its planks.
  std::vector<float> out = Silence(0.45, kRate);
  TNoise noise(0x4855);
  TLowPass body;
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i, kRate);
    // The knock falls from 95 Hz to 66.5 Hz over the first 0.2 s, then holds.
    phase += 2.0 * kPi * 95.0 * (1.0 - 0.3 * std::min(1.0, t / 0.2)) / kRate;
    const double knock = std::sin(phase) * std::exp(-t * 14.0);
    const double crunch = body.Run(noise.Next(), 1400.0, kRate) * std::exp(-t * 22.0);
    out[i] = static_cast<float>(std::min(1.0, t / 0.002) * (knock + 2.5 * crunch));
  }
  // The five pings take pitch, time and level from the same generator, after the draws made in the
  // loop above.
  for (int k = 0; k < 5; ++k) {
    const double pitch = noise.Uniform(300.0, 700.0);
    MixIn(out, Ping(0.06, kRate, {pitch, pitch * 2.7}, 70.0), static_cast<size_t>(noise.Uniform(0.0, 0.12) * kRate),
          noise.Uniform(0.2, 0.45));
  }
  return Finish("HULLHIT.wav", std::move(out), 60.0, 0.85);
}

TSoundEffect ShipLost() {
  // A ship goes down: a low horn sinking a fifth under a rumble of breaking timber.
  const double seconds = 1.6;
  std::vector<float> out = Silence(seconds, kRate);
  TLowPass horn;
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i, kRate);
    // 220 Hz falls to 220·2/3, about 146.7 Hz, at 1.3 s and stays there.
    const double hz = 220.0 * std::pow(2.0 / 3.0, std::min(1.0, t / 1.3));
    phase += hz / kRate;
    const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
    const double envelope = std::min(1.0, t / 0.06) * std::min(1.0, (seconds - t) / 0.5);
    out[i] = static_cast<float>(0.8 * horn.Run(saw, 700.0, kRate) * envelope);
  }
  // The timber rumble is mixed in from the start at half level.
  MixIn(out, Blast(1.2, 0x534C, 1800.0, 150.0, 2.8, 55.0, 0.6), 0, 0.5);
  return Finish("SHIPLOST.wav", std::move(out), 200.0, 0.85);
}

}  // namespace

std::vector<TSoundEffect> MakeSoundEffects() {
  // Every effect is built anew at each call, in this order.
  return {MenuClick(), ConfirmClick(), CannonShot(), BigExplosion(), SmallExplosion(), WoodBreak(),
          BigGun(), Fanfare(), DrumRoll(), Glide(), SeaWaves(), CoinDrop(), HullHit(), ShipLost()};
}

}  // namespace soundgen
