// wavegen: renders a sound described as text into a RIFF WAVE file (PCM, mono, 11025 Hz,
// 8-bit unsigned).
//
//   wavegen <source.sound> <out.wav>
//
// The source, line by line (blank lines and text after '#' are ignored):
//
//   length <seconds>        the length of the file; required
//   peak <fraction>         the loudest sample after mixing as a fraction of full scale
//                           (default 0.8); the mix is scaled to it, so nothing clips
//   tone <start> <duration> <hz> <level> <attack> <decay> [<harmonic 2> <harmonic 3> ...]
//                           a note: a sine with optional overtones (levels relative to the
//                           fundamental), a linear attack (seconds), an exponential decay
//                           (per second, 0 holds) and a short fade at its end
//   noise <start> <duration> <level> <attack> <decay> <cutoff hz>
//                           a burst of noise through a one-pole low-pass filter; the noise
//                           comes from a fixed seed, so every build gives the same file
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/littleendian.h"

namespace {

constexpr int RATE = 11025;
constexpr double PI = 3.14159265358979323846;
constexpr double FADE = 0.008;  // seconds of fade at the end of every voice, against clicks

struct Voice {
  bool noise = false;
  double start = 0, duration = 0, hz = 0, level = 0, attack = 0, decay = 0, cutoff = 0;
  std::vector<double> harmonics;  // levels of partials 1, 2, 3 ...
};

struct Sound {
  double length = 0;
  double peak = 0.8;
  std::vector<Voice> voices;
};

double Envelope(const Voice& v, double t) {
  double e = v.attack > 0 && t < v.attack ? t / v.attack : 1.0;
  e *= std::exp(-v.decay * t);
  double left = v.duration - t;
  if (left < FADE) e *= left > 0 ? left / FADE : 0.0;
  return e;
}

void MixTone(const Voice& v, std::vector<double>& mix) {
  long first = std::lround(v.start * RATE), count = std::lround(v.duration * RATE);
  for (long n = 0; n < count && first + n < static_cast<long>(mix.size()); ++n) {
    double t = static_cast<double>(n) / RATE, s = 0;
    for (size_t k = 0; k < v.harmonics.size(); ++k) {
      double f = v.hz * static_cast<double>(k + 1);
      if (f < RATE / 2.0) s += v.harmonics[k] * std::sin(2 * PI * f * t);
    }
    mix[first + n] += v.level * Envelope(v, t) * s;
  }
}

void MixNoise(const Voice& v, uint32_t& seed, std::vector<double>& mix) {
  long first = std::lround(v.start * RATE), count = std::lround(v.duration * RATE);
  double a = 1 - std::exp(-2 * PI * v.cutoff / RATE), y = 0;
  for (long n = 0; n < count && first + n < static_cast<long>(mix.size()); ++n) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;  // xorshift32
    double x = static_cast<double>(seed) / 2147483648.0 - 1.0;
    y += a * (x - y);
    mix[first + n] += v.level * Envelope(v, static_cast<double>(n) / RATE) * y;
  }
}

// Parses the source; returns an empty string or "line N: message".
std::string Parse(std::istream& in, Sound& sound) {
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string op;
    if (!(words >> op)) continue;
    std::vector<double> v;
    for (double d; words >> d;) v.push_back(d);
    std::string where = "line " + std::to_string(number) + ": ";
    if (!words.eof()) return where + "not a number";
    for (double d : v)
      if (!std::isfinite(d) || d < 0) return where + "numbers are finite and not negative";
    Voice voice;
    if (op == "length" && v.size() == 1 && v[0] > 0 && v[0] <= 60) {
      sound.length = v[0];
    } else if (op == "peak" && v.size() == 1 && v[0] > 0 && v[0] <= 1) {
      sound.peak = v[0];
    } else if (op == "tone" && v.size() >= 6) {
      voice = {false, v[0], v[1], v[2], v[3], v[4], v[5], 0, {1.0}};
      voice.harmonics.insert(voice.harmonics.end(), v.begin() + 6, v.end());
      sound.voices.push_back(voice);
    } else if (op == "noise" && v.size() == 6) {
      voice = {true, v[0], v[1], 0, v[2], v[3], v[4], v[5], {}};
      sound.voices.push_back(voice);
    } else {
      return where + "expected length, peak, tone or noise with its numbers";
    }
  }
  if (sound.length <= 0) return "no length given";
  return "";
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> Wave(const std::vector<double>& mix, double peak) {
  double loudest = 0;
  for (double s : mix) loudest = std::max(loudest, std::abs(s));
  double scale = loudest > 0 ? peak / loudest : 0;
  uint32_t n = static_cast<uint32_t>(mix.size()), pad = n % 2;
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  AppendU32(4 + 8 + 16 + 8 + n + pad, &out);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  AppendU32(16, &out);
  AppendU16(1, &out);     // PCM
  AppendU16(1, &out);     // mono
  AppendU32(RATE, &out);  // samples per second
  AppendU32(RATE, &out);  // bytes per second
  AppendU16(1, &out);     // block alignment
  AppendU16(8, &out);     // bits per sample
  PutTag(out, "data");
  AppendU32(n, &out);
  for (double s : mix) out.push_back(static_cast<uint8_t>(std::lround(128 + 127 * s * scale)));
  if (pad) out.push_back(128);  // chunks are word-aligned
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wavegen <source.sound> <out.wav>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "wavegen: cannot read %s\n", argv[1]);
    return 1;
  }
  Sound sound;
  std::string error = Parse(in, sound);
  if (!error.empty()) {
    std::fprintf(stderr, "wavegen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::vector<double> mix(static_cast<size_t>(std::lround(sound.length * RATE)), 0.0);
  uint32_t seed = 0x2545F491;
  for (const Voice& v : sound.voices) v.noise ? MixNoise(v, seed, mix) : MixTone(v, mix);
  std::vector<uint8_t> out = Wave(mix, sound.peak);
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "wavegen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
