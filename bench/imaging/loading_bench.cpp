// Loading large pictures, against Qt's own readers on the same files in one run:
// - run-length 8-bit BMPs of the benchmark photograph and flat graphic (1920 x 1080, 256
//   colours) through the image object's loader (the platform picture loader, then the copy
//   into the 32-bit image), against QImageReader of the same file;
// - an 8000 x 8000 JPEG photograph through the program's picture loader, which scales it
//   down to MaxPixels, against a whole decode followed by QImage's smooth scaling to the
//   same size (what the loader did before). Beside the times, the peak memory each side
//   needs above what the process held before, as a multiple of the picture that is kept.
// Both sides' outputs are checked. Run it pinned to one core (`taskset -c N`); the times
// are process CPU times of interleaved rounds, as medians of each side and of their ratios.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <malloc.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "canvas/load_picture_gdiplus.h"
#include "imaging/c32bppdib.h"
#include "platform/gdiplus/startup.h"
#include "support/bench_pairs.h"
#include "support/bench_pictures.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
  static const fs::path dir = [] {
    char name[] = "/tmp/qm-loading-bench-XXXXXX";
    const char* made = mkdtemp(name);
    if (!made) std::abort();
    return fs::path(made);
  }();
  return dir;
}

void Put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 255), b.push_back((v >> 8) & 255); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// An RLE8 BMP of palette indices (rows from the top): runs where two or more indices
// repeat, absolute runs for the rest, an end of line after every row.
std::vector<uint8_t> Rle8Bmp(int w, int h, const std::vector<uint8_t>& index, const std::vector<uint32_t>& palette) {
  std::vector<uint8_t> data;
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* row = &index[static_cast<size_t>(y) * w];
    int x = 0;
    while (x < w) {
      int run = 1;
      while (x + run < w && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        data.push_back(static_cast<uint8_t>(run)), data.push_back(row[x]);
        x += run;
        continue;
      }
      int lit = 1;  // up to the next pair of equal indices
      while (x + lit < w && lit < 255 && !(x + lit + 1 < w && row[x + lit] == row[x + lit + 1])) ++lit;
      if (lit < 3) {
        for (int k = 0; k < lit; ++k) data.push_back(1), data.push_back(row[x + k]);
      } else {
        data.push_back(0), data.push_back(static_cast<uint8_t>(lit));
        data.insert(data.end(), row + x, row + x + lit);
        if (lit & 1) data.push_back(0);
      }
      x += lit;
    }
    data.push_back(0), data.push_back(y == 0 ? 1 : 0);
  }
  std::vector<uint8_t> f = {'B', 'M'};
  const uint32_t off = 14 + 40 + 1024;
  Put32(f, off + static_cast<uint32_t>(data.size())), Put32(f, 0), Put32(f, off);
  Put32(f, 40), Put32(f, w), Put32(f, h), Put16(f, 1), Put16(f, 8), Put32(f, 1);
  Put32(f, static_cast<uint32_t>(data.size())), Put32(f, 2835), Put32(f, 2835), Put32(f, 256), Put32(f, 0);
  for (uint32_t c : palette) Put32(f, c);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

struct RleFile {
  std::string path;
  int w = 0, h = 0;
  std::vector<uint32_t> expected;  // 0xAARRGGBB from the top
};

// The picture reduced to 3-3-2 bits a pixel, written as an RLE8 BMP.
RleFile MakeRle(const qmbench::Picture& p) {
  std::vector<uint32_t> palette(256);
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t r = (i >> 5) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
    palette[i] = r << 16 | g << 8 | b;
  }
  std::vector<uint8_t> index(static_cast<size_t>(p.w) * p.h);
  RleFile f{(Folder() / (p.name + ".bmp")).string(), p.w, p.h, {}};
  f.expected.resize(index.size());
  for (int32_t y = 0; y < p.h; ++y)
    for (int32_t x = 0; x < p.w; ++x) {
      const uint8_t* q = p.Px(x, y);
      const size_t i = static_cast<size_t>(y) * p.w + x;
      index[i] = static_cast<uint8_t>((q[0] >> 5) << 5 | (q[1] >> 5) << 2 | q[2] >> 6);
      f.expected[i] = 0xFF000000u | palette[index[i]];
    }
  const std::vector<uint8_t> bytes = Rle8Bmp(p.w, p.h, index, palette);
  std::ofstream(f.path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return f;
}

QImage QtRead(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAllocationLimit(0);
  return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void RleRow(const qmbench::Picture& p, qmbench::Table& table) {
  const RleFile f = MakeRle(p);
  imaging::c32bppDIB own;
  QImage qt;
  const auto runOwn = [&] { own.LoadPicture_File(f.path); };
  const auto runQt = [&] { qt = QtRead(f.path); };
  runOwn(), runQt();
  bool ownOk = own.Width() == f.w && own.Height() == f.h, qtOk = qt.size() == QSize(f.w, f.h);
  for (int y = 0; y < f.h && ownOk && qtOk; ++y) {
    const auto* o = reinterpret_cast<const uint32_t*>(own.BitsPointer()) + static_cast<size_t>(f.h - 1 - y) * f.w;
    const auto* q = reinterpret_cast<const uint32_t*>(qt.constScanLine(y));
    for (int x = 0; x < f.w; ++x) {
      ownOk = ownOk && o[x] == f.expected[static_cast<size_t>(y) * f.w + x];
      qtOk = qtOk && q[x] == f.expected[static_cast<size_t>(y) * f.w + x];
    }
  }
  const qmbench::Rounds t({runOwn, runQt}, 15, qmbench::ProcessSeconds);
  table.Add({"RLE8 BMP load", p.name, "QImageReader", t.Of(0, 1), ownOk && qtOk,
             std::to_string(fs::file_size(f.path) / 1024) + " KB file"});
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
  return (StatusKb("VmHWM:") - before) * 1024.0;
}

void BigJpegRow(qmbench::Table& table) {
  constexpr int kBig = 8000;
  const std::string path = (Folder() / "photo-8000.jpg").string();
  {
    const qmbench::Picture p = qmbench::Photo(kBig, kBig);
    const std::vector<uint8_t> rgb = p.Rgb();
    const QImage img(rgb.data(), kBig, kBig, kBig * 3, QImage::Format_RGB888);
    QImageWriter writer(QString::fromStdString(path), "jpeg");
    writer.setQuality(90);
    if (!writer.write(img)) std::abort();
  }
  const QSize kept = canvas::LoaderTargetSize(kBig, kBig, canvas::kDefaultMaxPixels);
  QImage own, ref;
  const auto runOwn = [&] {
    int32_t w = -1, h = -1;
    own = canvas::LoadPictureGDIPlus(QString::fromStdString(path), w, h);
  };
  const auto runRef = [&] {
    ref = QtRead(path).scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  };
  runOwn(), runRef();  // also loads the decoder's plug-in before anything is measured
  QImage ownKept = std::move(own), refKept = std::move(ref);
  const double ownPeak = PeakAbove([&] { runOwn(), own = QImage(); });
  const double refPeak = PeakAbove([&] { runRef(), ref = QImage(); });
  own = std::move(ownKept), ref = std::move(refKept);
  double sum = 0;
  const bool sized = own.size() == kept && ref.size() == kept;
  for (int y = 0; sized && y < kept.height(); ++y) {
    const uint8_t* a = own.constScanLine(y);
    const uint8_t* b = ref.constScanLine(y);
    for (int x = 0; x < kept.width() * 4; ++x)
      if ((x & 3) != 3) sum += std::abs(a[x] - b[x]);
  }
  const double mean = sized ? sum / (3.0 * kept.width() * kept.height()) : 1e9;
  const qmbench::Rounds t({runOwn, runRef}, 3, qmbench::ProcessSeconds);
  const double keptBytes = 4.0 * kept.width() * kept.height();
  char note[160];
  std::snprintf(note, sizeof note, "to %dx%d; peak %.0f MB = %.2fx the kept picture (peer %.0f MB = %.2fx); %.2f apart",
                kept.width(), kept.height(), ownPeak / 1e6, ownPeak / keptBytes, refPeak / 1e6, refPeak / keptBytes, mean);
  table.Add({"JPEG to MaxPixels", "photo 8000x8000", "whole decode + smooth", t.Of(0, 1),
             sized && mean < 2.0 && ownPeak <= 3 * keptBytes, note});
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  gdiplus::Token token = 0;
  if (gdiplus::GdiplusStartup(&token) != gdiplus::Ok) return 1;
  qmbench::Table table("process CPU times");
  for (const qmbench::Picture& p : qmbench::Pictures())
    if (p.w * p.h < 4'000'000) RleRow(p, table);
  // From here every large block comes from the system and goes back when freed, so the
  // peaks measured are what a call needs, not what the allocator kept from an earlier one.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  BigJpegRow(table);
  const int status = table.Print();
  gdiplus::GdiplusShutdown(token);
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return status;
}
