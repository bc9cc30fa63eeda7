// The own JPEG, PNG and GIF writers against libjpeg-turbo, libpng and giflib on the same
// generated pictures (1920 x 1200 and A4 at 300 dpi), in one run. After the timings a table
// (CPU times, steadier than wall time on a shared machine)
// gives the speed ratio (own time / reference time) and the size ratio of each pair.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "codecs/gif_writer.h"
#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "support/mem_host.h"

namespace {

struct Picture {
  std::string name;
  qmtest::MemHost host;
  std::vector<uint8_t> rgb;  // top-down R, G, B for the references
};

// A photograph-like picture: smooth gradients, value noise and hard edges.
Picture MakePhoto(const std::string& name, int32_t w, int32_t h) {
  Picture p;
  p.name = name;
  p.host.InitializeDIB(w, h);
  p.host.SetAlpha(0);
  p.rgb.resize(static_cast<size_t>(w) * h * 3);
  uint32_t seed = 12345;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
      const double fx = double(x) / w, fy = double(y) / h;
      const int noise = int(seed % 17) - 8;
      const bool edge = ((x / 97) + (y / 71)) % 5 == 0;
      const int r = int(200 * fx + 40 * std::sin(fy * 9)) + noise + (edge ? 40 : 0);
      const int g = int(160 * fy + 60 * std::cos(fx * 7)) + noise;
      const int b = int(120 + 100 * std::sin((fx + fy) * 5)) - noise;
      const uint8_t R = uint8_t(std::clamp(r, 0, 255)), G = uint8_t(std::clamp(g, 0, 255)), B = uint8_t(std::clamp(b, 0, 255));
      uint8_t* px = p.host.Pixel(x, y);
      px[0] = B, px[1] = G, px[2] = R, px[3] = 255;
      uint8_t* q = &p.rgb[(static_cast<size_t>(y) * w + x) * 3];
      q[0] = R, q[1] = G, q[2] = B;
    }
  return p;
}

std::vector<Picture>& Pictures() {
  static std::vector<Picture> pictures = [] {
    std::vector<Picture> v;
    v.push_back(MakePhoto("1920x1200", 1920, 1200));
    v.push_back(MakePhoto("A4-300dpi", 2480, 3508));
    return v;
  }();
  return pictures;
}

struct Outcome {
  double seconds = 0;
  size_t bytes = 0;
};
std::map<std::string, Outcome>& Outcomes() {
  static std::map<std::string, Outcome> m;
  return m;
}

std::vector<uint8_t> RefJpeg(const Picture& p, J_DCT_METHOD method) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(p.host.Width());
  c.image_height = static_cast<JDIMENSION>(p.host.Height());
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 70, TRUE);
  c.optimize_coding = TRUE;
  c.dct_method = method;
  for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  const size_t stride = static_cast<size_t>(p.host.Width()) * 3;
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(p.rgb.data() + c.next_scanline * stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  free(out);
  return bytes;
}

std::vector<uint8_t> RefPng(const Picture& p) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.host.Width());
  image.height = static_cast<png_uint_32>(p.host.Height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, p.rgb.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  // The simplified API writes at zlib's default; the full API below sets level 9.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bytes.clear();
  png_set_write_fn(
      png, &bytes,
      [](png_structp s, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(s));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_filter(png, 0, PNG_FILTER_PAETH);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(p.rgb.data() + y * image.width * 3));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

std::vector<uint8_t> RefGif(const Picture& p) {
  const int w = p.host.Width(), h = p.host.Height();
  std::vector<GifByteType> r(static_cast<size_t>(w) * h), g(r.size()), b(r.size()), indices(r.size());
  for (size_t i = 0; i < r.size(); ++i) r[i] = p.rgb[i * 3], g[i] = p.rgb[i * 3 + 1], b[i] = p.rgb[i * 3 + 2];
  int colours = 256;
  GifColorType palette[256];
  GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &colours, r.data(), g.data(), b.data(),
                    indices.data(), palette);
  std::vector<uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(
      &bytes,
      [](GifFileType* f, const GifByteType* data, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(f->UserData);
        v->insert(v->end(), data, data + n);
        return n;
      },
      &error);
  ColorMapObject* map = GifMakeMapObject(256, palette);
  EGifPutScreenDesc(gif, w, h, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
  for (int y = 0; y < h; ++y) EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * w, w);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

template <class F>
void Time(benchmark::State& state, const std::string& key, F encode) {
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> out = encode();
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  const Picture& p = Pictures()[static_cast<size_t>(state.range(0))];
  state.counters["Mpx/s"] = benchmark::Counter(double(p.host.Width()) * p.host.Height() / 1e6,
                                               benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes"] = double(bytes);
  Outcome& o = Outcomes()[key + "/" + p.name];
  o.bytes = bytes;
}

void OwnJpeg(benchmark::State& s) {
  const Picture& p = Pictures()[s.range(0)];
  Time(s, "jpeg/own", [&] { std::vector<uint8_t> out; codecs::cJPGWriter().SaveAsJPG("", out, &p.host, 70, 0); return out; });
}
void RefJpegFloat(benchmark::State& s) { Time(s, "jpeg/ref-float", [&] { return RefJpeg(Pictures()[s.range(0)], JDCT_FLOAT); }); }
void RefJpegIslow(benchmark::State& s) { Time(s, "jpeg/ref-islow", [&] { return RefJpeg(Pictures()[s.range(0)], JDCT_ISLOW); }); }
void OwnPng(benchmark::State& s) {
  const Picture& p = Pictures()[s.range(0)];
  Time(s, "png/own", [&] { std::vector<uint8_t> out; codecs::cPNGwriter().SaveAsPNG(p.host, "", out); return out; });
}
void RefPngL9(benchmark::State& s) { Time(s, "png/ref", [&] { return RefPng(Pictures()[s.range(0)]); }); }
void OwnGif(benchmark::State& s) {
  const Picture& p = Pictures()[s.range(0)];
  Time(s, "gif/own", [&] {
    std::vector<uint8_t> out;
    bool adaptive = true;
    codecs::cGIFwriter().SaveAsGIF(p.host, "", out, adaptive, 128);
    return out;
  });
}
void RefGifQ(benchmark::State& s) { Time(s, "gif/ref", [&] { return RefGif(Pictures()[s.range(0)]); }); }

// Collects the mean time of each run and prints the ratio table at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const size_t slash = name.find('/');
      const std::string fn = name.substr(0, slash);
      const int index = std::stoi(name.substr(slash + 1));
      static const std::map<std::string, std::string> keys = {
          {"OwnJpeg", "jpeg/own"}, {"RefJpegFloat", "jpeg/ref-float"}, {"RefJpegIslow", "jpeg/ref-islow"},
          {"OwnPng", "png/own"},   {"RefPngL9", "png/ref"},           {"OwnGif", "gif/own"},
          {"RefGifQ", "gif/ref"}};
      const auto k = keys.find(fn);
      if (k != keys.end()) Outcomes()[k->second + "/" + Pictures()[index].name].seconds = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-22s %-10s %10s %10s %10s %10s\n", "pair", "picture", "own ms", "ref ms", "own/ref", "size o/r");
    const char* pairs[][2] = {{"jpeg/own", "jpeg/ref-float"}, {"jpeg/own", "jpeg/ref-islow"}, {"png/own", "png/ref"},
                              {"gif/own", "gif/ref"}};
    for (const Picture& p : Pictures())
      for (const auto& pair : pairs) {
        const Outcome& o = Outcomes()[std::string(pair[0]) + "/" + p.name];
        const Outcome& r = Outcomes()[std::string(pair[1]) + "/" + p.name];
        if (o.seconds <= 0 || r.seconds <= 0) continue;
        std::printf("%-22s %-10s %10.1f %10.1f %9.2fx %9.3f\n", (std::string(pair[0]) + " : " + (std::strchr(pair[1], '/') + 1)).c_str(),
                    p.name.c_str(), o.seconds, r.seconds, o.seconds / r.seconds, double(o.bytes) / double(r.bytes));
      }
  }
};

}  // namespace

BENCHMARK(OwnJpeg)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(RefJpegFloat)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(RefJpegIslow)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnPng)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(RefPngL9)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnGif)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(RefGifQ)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
