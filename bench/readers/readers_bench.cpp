// The own inflater against zlib's, and the own PNG reader against libpng, on the same
// generated 1920 x 1200 picture in one run; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "codecs/deflate_decoder.h"
#include "codecs/png_reader.h"
#include "codecs/png_maker.h"
#include "support/mem_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A photograph-like RGBA picture: smooth gradients, noise and a few flat areas.
qmtest::PngImage Picture() {
  qmtest::PngImage im;
  im.w = 1920;
  im.h = 1200;
  im.depth = 8;
  im.colorType = 6;
  im.filter = 4;
  std::mt19937 rng(42);
  im.samples.resize(static_cast<size_t>(im.w) * im.h * 4);
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      uint32_t* s = &im.samples[(static_cast<size_t>(y) * im.w + x) * 4];
      const bool flat = (x / 240 + y / 200) % 5 == 0;
      s[0] = flat ? 200 : (x * 255 / im.w + rng() % 6) & 255;
      s[1] = flat ? 180 : (y * 255 / im.h + rng() % 6) & 255;
      s[2] = flat ? 40 : ((x + y) / 12 + rng() % 4) & 255;
      s[3] = 255;
    }
  return im;
}

struct Inputs {
  Bytes raw, zlib6, png;
  Inputs() {
    const qmtest::PngImage im = Picture();
    raw = qmtest::RawImageData(im);
    zlib6 = qmtest::Zlib(raw, 6);
    png = qmtest::MakePng(im);
  }
};
const Inputs& In() {
  static const Inputs inputs;
  return inputs;
}

void OwnInflate() {
  const Inputs& in = In();
  static Bytes out(in.raw.size());
  codecs::DeflateDecoder d;
  d.Inflate(out.data(), static_cast<int64_t>(out.size()), in.zlib6.data(), static_cast<int64_t>(in.zlib6.size()),
            static_cast<int64_t>(out.size()));
}
void ZlibInflate() {
  const Inputs& in = In();
  static Bytes out(in.raw.size());
  uLongf len = out.size();
  uncompress(out.data(), &len, in.zlib6.data(), in.zlib6.size());
}
void OwnPng() {
  qmtest::MemHost host;
  codecs::cPNGparser p;
  p.zlib = codecs::PngZlibFuncs{};  // the own inflater
  p.LoadStream(In().png, host);
}
void Libpng() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_memory(&image, In().png.data(), In().png.size());
  image.format = PNG_FORMAT_BGRA;
  static Bytes out(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
  png_image_free(&image);
}

void BM_InflateOwn(benchmark::State& s) { for (auto _ : s) OwnInflate(); }
void BM_InflateZlib(benchmark::State& s) { for (auto _ : s) ZlibInflate(); }
void BM_PngOwn(benchmark::State& s) { for (auto _ : s) OwnPng(); }
void BM_PngLibpng(benchmark::State& s) { for (auto _ : s) Libpng(); }
BENCHMARK(BM_InflateOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);

// The best of several runs: the least disturbed by other work on the machine.
double Seconds(void (*f)(), int runs) {
  f();
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double own = Seconds(OwnInflate, 25), zlib = Seconds(ZlibInflate, 25);
  const double ownPng = Seconds(OwnPng, 15), libpng = Seconds(Libpng, 15);
  std::printf("inflate 1920x1200 RGBA (%zu -> %zu bytes): own %.2f ms, zlib %.2f ms, own/zlib time ratio %.2f\n",
              In().zlib6.size(), In().raw.size(), own * 1e3, zlib * 1e3, own / zlib);
  std::printf("PNG 1920x1200 RGBA: own %.2f ms, libpng %.2f ms, own/libpng time ratio %.2f\n", ownPng * 1e3,
              libpng * 1e3, ownPng / libpng);
  return 0;
}
