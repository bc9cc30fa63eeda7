// Loading large pictures, measured against Qt's own readers on the same files in one run:
// - run-length 8-bit BMPs (a photograph of 256 colours and a flat graphic, 1.6 M pixels)
//   through the image object's loader (the platform picture loader, then the copy into
//   the 32-bit image), against QImageReader of the same file;
// - an 8000 x 8000 JPEG photograph through the program's picture loader, which scales it
//   down to MaxPixels, against a full-size decode followed by QImage's smooth scaling to the
//   same size; besides the times it prints the peak memory each side needed above what the
//   process held before, as a multiple of the picture that is kept.
// Both sides' outputs are checked before anything is timed; bench_report.h tells how the
// times are taken and compared. Run it under `taskset -c N`.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_report.h"
#include "canvas/load_picture_gdiplus.h"
#include "imaging/c32bppdib.h"
#include "platform/gdiplus/startup.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
  static fs::path dir = [] {
    char name[] = "/tmp/qm-loading-bench-XXXXXX";
    const char* made = mkdtemp(name);
    if (!made) std::abort();
    return fs::path(made);
  }();
  return dir;
}

void Put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 255); b.push_back((v >> 8) & 255); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

// An RLE8 BMP of the given palette indices (rows from the top): runs where two or more
// indices repeat, absolute runs for the rest, end of line after every row.
std::vector<uint8_t> Rle8Bmp(int w, int h, const std::vector<uint8_t>& index, const uint32_t palette[256]) {
  std::vector<uint8_t> data;
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* row = &index[static_cast<size_t>(y) * w];
    int x = 0;
    while (x < w) {
      int run = 1;
      while (x + run < w && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        data.push_back(static_cast<uint8_t>(run));
        data.push_back(row[x]);
        x += run;
        continue;
      }
      int lit = 1;  // literal until the next pair of equal indices
      while (x + lit < w && lit < 255 && !(x + lit + 1 < w && row[x + lit] == row[x + lit + 1])) ++lit;
      if (lit < 3) {
        for (int k = 0; k < lit; ++k) { data.push_back(1); data.push_back(row[x + k]); }
      } else {
        data.push_back(0);
        data.push_back(static_cast<uint8_t>(lit));
        data.insert(data.end(), row + x, row + x + lit);
        if (lit & 1) data.push_back(0);
      }
      x += lit;
    }
    data.push_back(0);
    data.push_back(y == 0 ? 1 : 0);
  }
  std::vector<uint8_t> f = {'B', 'M'};
  const uint32_t off = 14 + 40 + 1024;
  Put32(f, off + static_cast<uint32_t>(data.size()));
  Put32(f, 0);
  Put32(f, off);
  Put32(f, 40); Put32(f, w); Put32(f, h); Put16(f, 1); Put16(f, 8); Put32(f, 1);
  Put32(f, static_cast<uint32_t>(data.size())); Put32(f, 2835); Put32(f, 2835); Put32(f, 256); Put32(f, 0);
  for (int i = 0; i < 256; ++i) Put32(f, palette[i]);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

struct RleInput {
  std::string path;
  int w, h;
  std::vector<uint32_t> expected;  // 0xAARRGGBB per pixel from the top
};

// kind 0: a photograph reduced to 256 colours (short runs and absolute runs); kind 1: a
// flat graphic of bands and blocks (long runs).
const RleInput& Rle(int kind) {
  static std::map<int, RleInput> inputs;
  auto it = inputs.find(kind);
  if (it != inputs.end()) return it->second;
  const int w = 1600, h = 1000;
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>((i * 7 % 256) << 16 | (i * 13 % 256) << 8 | (255 - i));
  std::vector<uint8_t> index(static_cast<size_t>(w) * h);
  std::mt19937 rng(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t v;
      if (kind == 0) v = static_cast<uint8_t>((x / 5 + y / 4 + (rng() % 3 == 0 ? rng() % 4 : 0)) & 255);
      else v = static_cast<uint8_t>(((x / 200) * 16 + (y / 125) * 3 + ((x / 40 + y / 40) % 2)) & 255);
      index[static_cast<size_t>(y) * w + x] = v;
    }
  RleInput in{(Folder() / (kind == 0 ? "photo-rle8.bmp" : "flat-rle8.bmp")).string(), w, h, {}};
  const std::vector<uint8_t> bytes = Rle8Bmp(w, h, index, palette);
  std::ofstream(in.path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  in.expected.resize(index.size());
  for (size_t i = 0; i < index.size(); ++i) in.expected[i] = 0xFF000000u | palette[index[i]];
  return inputs[kind] = std::move(in);
}

bool CheckRleOwn(const imaging::c32bppDIB& d, const RleInput& in) {
  if (d.Width() != in.w || d.Height() != in.h) return false;
  for (int y = 0; y < in.h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(d.BitsPointer()) + static_cast<size_t>(in.h - 1 - y) * in.w;
    for (int x = 0; x < in.w; ++x)
      if (row[x] != in.expected[static_cast<size_t>(y) * in.w + x]) return false;
  }
  return true;
}

bool CheckRleQt(const QImage& img, const RleInput& in) {
  if (img.width() != in.w || img.height() != in.h) return false;
  for (int y = 0; y < in.h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    for (int x = 0; x < in.w; ++x)
      if (row[x] != in.expected[static_cast<size_t>(y) * in.w + x]) return false;
  }
  return true;
}

QImage QtRead(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAllocationLimit(0);
  return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void Fail(benchmark::State& s, const char* what) { s.SkipWithError(what); }

void OwnRle(benchmark::State& s) {
  const RleInput& in = Rle(static_cast<int>(s.range(0)));
  static std::map<int, bool> ok;
  if (!ok.count(static_cast<int>(s.range(0)))) {
    imaging::c32bppDIB d;
    ok[static_cast<int>(s.range(0))] = d.LoadPicture_File(in.path) && CheckRleOwn(d, in);
  }
  if (!ok[static_cast<int>(s.range(0))]) return Fail(s, "own RLE pixels differ");
  for (auto _ : s) {
    imaging::c32bppDIB d;
    d.LoadPicture_File(in.path);
    benchmark::DoNotOptimize(d.BitsPointer());
  }
}
void QtRle(benchmark::State& s) {
  const RleInput& in = Rle(static_cast<int>(s.range(0)));
  static std::map<int, bool> ok;
  if (!ok.count(static_cast<int>(s.range(0)))) ok[static_cast<int>(s.range(0))] = CheckRleQt(QtRead(in.path), in);
  if (!ok[static_cast<int>(s.range(0))]) return Fail(s, "Qt RLE pixels differ");
  for (auto _ : s) {
    QImage img = QtRead(in.path);
    benchmark::DoNotOptimize(img.constBits());
  }
}

// ---- The 8000 x 8000 photograph -------------------------------------------------------

constexpr int kBig = 8000;

const std::string& BigJpeg() {
  static const std::string path = [] {
    QImage img(kBig, kBig, QImage::Format_RGB32);
    std::mt19937 rng(11);
    for (int y = 0; y < kBig; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
      for (int x = 0; x < kBig; ++x) {
        const double fx = x / double(kBig), fy = y / double(kBig);
        const int r = static_cast<int>(128 + 100 * std::sin(fx * 17 + fy * 3)) + static_cast<int>(rng() % 9) - 4;
        const int g = static_cast<int>(128 + 90 * std::cos(fy * 23 - fx * 5)) + static_cast<int>(rng() % 9) - 4;
        const int b = static_cast<int>(128 + 80 * std::sin((fx + fy) * 31)) + static_cast<int>(rng() % 9) - 4;
        row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
      }
    }
    const std::string p = (Folder() / "photo-8000.jpg").string();
    QImageWriter writer(QString::fromStdString(p), "jpeg");
    writer.setQuality(90);
    if (!writer.write(img)) std::abort();
    return p;
  }();
  return path;
}

// What the loader did before: the whole picture decoded, then scaled to the chosen size.
QImage FullDecodeThenScale(const std::string& path, const QSize& size) {
  QImage full = QtRead(path);
  return full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

QImage OwnLoad(const std::string& path) {
  int32_t w = -1, h = -1;
  return canvas::LoadPictureGDIPlus(QString::fromStdString(path), w, h);
}

QSize Kept() { return canvas::LoaderTargetSize(kBig, kBig, canvas::kDefaultMaxPixels); }

// Mean absolute difference per channel between two pictures of the same size.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* p = a.constScanLine(y);
    const uint8_t* q = b.constScanLine(y);
    for (int x = 0; x < a.width() * 4; ++x)
      if ((x & 3) != 3) sum += std::abs(p[x] - q[x]);
  }
  return sum / (3.0 * a.width() * a.height());
}

long StatusKb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}

// Peak resident memory a call needs above what the process held before it, in bytes.
double PeakAbove(const std::function<void()>& call) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS:");
  call();
  const long peak = StatusKb("VmHWM:");
  return (peak - before) * 1024.0;
}

std::map<std::string, double>& Peaks() {
  static std::map<std::string, double> p;
  return p;
}

void OwnBigJpeg(benchmark::State& s) {
  const std::string& path = BigJpeg();
  static double diff = -1;
  if (diff < 0) {
    const QImage own = OwnLoad(path), ref = FullDecodeThenScale(path, Kept());
    if (own.size() != Kept() || ref.size() != Kept()) return Fail(s, "loader size");
    diff = MeanDifference(own, ref);
    std::printf("JPEG 8000x8000: the loader's picture differs from full decode + smooth scale by %.3f a byte on average\n", diff);
    Peaks()["OwnBigJpeg"] = PeakAbove([&] { benchmark::DoNotOptimize(OwnLoad(path).constBits()); });
  }
  if (diff > 2.0) return Fail(s, "loader picture differs from the full decode");
  for (auto _ : s) benchmark::DoNotOptimize(OwnLoad(path).constBits());
}
void QtBigJpeg(benchmark::State& s) {
  const std::string& path = BigJpeg();
  if (!Peaks().count("QtBigJpeg"))
    Peaks()["QtBigJpeg"] = PeakAbove([&] { benchmark::DoNotOptimize(FullDecodeThenScale(path, Kept()).constBits()); });
  for (auto _ : s) benchmark::DoNotOptimize(FullDecodeThenScale(path, Kept()).constBits());
}

void Summary() {
  qmbench::PrintRatio("RLE8 BMP 1.6M, photograph", "OwnRle/0", "QtRle/0");
  qmbench::PrintRatio("RLE8 BMP 1.6M, flat graphic", "OwnRle/1", "QtRle/1");
  qmbench::PrintRatio("JPEG 8000x8000 to MaxPixels", "OwnBigJpeg", "QtBigJpeg");
  const double kept = 4.0 * Kept().width() * Kept().height();
  std::printf("\npeak memory above the start, JPEG 8000x8000 to %dx%d (kept picture %.1f MB)\n", Kept().width(),
              Kept().height(), kept / 1e6);
  for (const char* name : {"OwnBigJpeg", "QtBigJpeg"})
    if (Peaks().count(name))
      std::printf("%-36s %8.1f MB %6.2fx the kept picture\n", name, Peaks()[name] / 1e6, Peaks()[name] / kept);
}

void Big(benchmark::internal::Benchmark* b) { qmbench::Repeated(b); b->Repetitions(3)->Iterations(2); }

}  // namespace

BENCHMARK(OwnRle)->Arg(0)->Arg(1)->Apply(qmbench::Repeated);
BENCHMARK(QtRle)->Arg(0)->Arg(1)->Apply(qmbench::Repeated);
BENCHMARK(OwnBigJpeg)->Apply(Big);
BENCHMARK(QtBigJpeg)->Apply(Big);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  gdiplus::Token token = 0;
  if (gdiplus::GdiplusStartup(&token) != gdiplus::Ok) return 1;
  const int result = qmbench::Run(argc, argv, Summary);
  gdiplus::GdiplusShutdown(token);
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return result;
}
