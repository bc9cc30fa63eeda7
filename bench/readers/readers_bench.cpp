// The own inflater against zlib's uncompress and libdeflate, and the own PNG reader (with
// the own inflater) against libpng and libspng, on the same PNG files of the benchmark
// pictures in one run. Every side's output is checked: the inflaters must give the same
// bytes, the PNG readers the same pixels (the own reader's premultiplied, bottom-up).
#include <libdeflate.h>
#include <png.h>
#include <spng.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "codecs/deflate_decoder.h"
#include "codecs/png_reader.h"
#include "support/bench_args.h"
#include "support/bench_pairs.h"
#include "support/bench_pictures.h"
#include "support/mem_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct PngFile {
  const qmbench::Picture* picture;
  Bytes png, idat;   // the file, and its image data (one zlib stream)
  size_t raw = 0;    // the inflated size
};

// Written by libpng with its defaults (zlib level 6, adaptive filters): RGB for the
// photographs, RGBA for the flat graphics.
PngFile MakeFile(const qmbench::Picture& p) {
  PngFile f{&p, {}, {}, 0};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.w);
  image.height = static_cast<png_uint_32>(p.h);
  image.format = p.flat ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const Bytes rgb = p.Rgb();
  const void* pixels = p.flat ? static_cast<const void*>(p.rgba.data()) : rgb.data();
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr);
  f.png.resize(size);
  png_image_write_to_memory(&image, f.png.data(), &size, 0, pixels, 0, nullptr);
  f.png.resize(size);
  for (size_t at = 8; at + 12 <= f.png.size();) {
    const uint32_t len = uint32_t(f.png[at]) << 24 | f.png[at + 1] << 16 | f.png[at + 2] << 8 | f.png[at + 3];
    if (std::memcmp(&f.png[at + 4], "IDAT", 4) == 0) f.idat.insert(f.idat.end(), &f.png[at + 8], &f.png[at + 8 + len]);
    at += 12 + len;
  }
  f.raw = static_cast<size_t>(p.h) * (static_cast<size_t>(p.w) * (p.flat ? 4 : 3) + 1);
  return f;
}

void InflateRow(const PngFile& f, qmbench::Table& table) {
  Bytes zl(f.raw);
  qmbench::TradedOutputs<Bytes> out(f.raw);  // the own inflater's and libdeflate's
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  bool ownOk = false, zlibOk = false, ldOk = false;
  const auto runOwn = [&] {
    Bytes& own = out.ForOwn();
    codecs::DeflateDecoder dec;
    ownOk = dec.Inflate(own.data(), int64_t(own.size()), f.idat.data(), int64_t(f.idat.size()), int64_t(own.size())) &&
            dec.produced() == int64_t(own.size());
  };
  // The own inflater does not check the stream's Adler-32 sum, so both peers decode the bare
  // DEFLATE data between the two-byte header and the four-byte sum: the same work.
  const uint8_t* bare = f.idat.data() + 2;
  const size_t bareSize = f.idat.size() - 6;
  const auto runZlib = [&] {
    z_stream z{};
    zlibOk = inflateInit2(&z, -15) == Z_OK;
    z.next_in = const_cast<uint8_t*>(bare);
    z.avail_in = static_cast<uInt>(bareSize);
    z.next_out = zl.data();
    z.avail_out = static_cast<uInt>(zl.size());
    zlibOk = zlibOk && inflate(&z, Z_FINISH) == Z_STREAM_END && z.total_out == zl.size();
    inflateEnd(&z);
  };
  const auto runLd = [&] {
    Bytes& ld = out.ForPeer();
    size_t len = 0;
    ldOk = libdeflate_deflate_decompress(d, bare, bareSize, ld.data(), ld.size(), &len) == LIBDEFLATE_SUCCESS &&
           len == ld.size();
  };
  // zlib takes 5 to 30 times as long as the other two: libdeflate gets more rounds.
  const qmbench::Pair againstZlib = qmbench::AgainstEach(runOwn, {{runZlib, 15}})[0];
  const qmbench::Pair againstLd = qmbench::AgainstTraded(runOwn, runLd, 31, out);
  libdeflate_free_decompressor(d);
  const bool same = ownOk && zlibOk && ldOk && out.LastOwn() == zl && out.LastPeer() == zl;
  char note[64];
  std::snprintf(note, sizeof note, "%zu -> %zu bytes", f.idat.size(), f.raw);
  table.Add({"inflate", f.picture->name, "zlib inflate, raw", againstZlib, same, note});
  table.Add({"inflate", f.picture->name, "libdeflate, raw", againstLd, same, note});
}

void PngRow(const PngFile& f, qmbench::Table& table) {
  const qmbench::Picture& p = *f.picture;
  qmtest::MemHost own;
  Bytes viaLibpng, viaSpng;
  const auto runOwn = [&] {
    own = qmtest::MemHost();
    codecs::cPNGparser parser;
    parser.zlib = codecs::PngZlibFuncs{};  // no zlib: the own inflater
    parser.LoadStream(f.png, own);
  };
  const auto runLibpng = [&] {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, f.png.data(), f.png.size());
    image.format = PNG_FORMAT_BGRA;
    Bytes picture(PNG_IMAGE_SIZE(image));  // a new picture each time, as the own reader makes
    png_image_finish_read(&image, nullptr, picture.data(), 0, nullptr);
    viaLibpng = std::move(picture);
    png_image_free(&image);
  };
  const auto runSpng = [&] {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, f.png.data(), f.png.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    Bytes picture(size);
    if (spng_decode_image(ctx, picture.data(), size, SPNG_FMT_RGBA8, 0) != 0) picture.clear();
    viaSpng = std::move(picture);
    spng_ctx_free(ctx);
  };
  const std::vector<qmbench::Pair> t = qmbench::AgainstEach(runOwn, {{runLibpng, 5}, {runSpng, 5}});

  // Every pixel against the picture itself: libpng's straight BGRA, libspng's RGBA and
  // the own reader's premultiplied BGRA.
  bool libpngOk = viaLibpng.size() == p.rgba.size(), spngOk = viaSpng == p.rgba;
  bool ownOk = own.Width() == p.w && own.Height() == p.h;
  for (int32_t y = 0; y < p.h && (ownOk || libpngOk); ++y)
    for (int32_t x = 0; x < p.w; ++x) {
      const uint8_t* s = p.Px(x, y);
      const uint8_t* l = &viaLibpng[(size_t(y) * p.w + x) * 4];
      if (libpngOk && (l[0] != s[2] || l[1] != s[1] || l[2] != s[0] || l[3] != s[3])) libpngOk = false;
      if (!ownOk) continue;
      const uint8_t* o = own.Pixel(x, y);
      const uint32_t a = s[3];
      const auto pm = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : c * a / 255); };
      if (o[0] != pm(s[2]) || o[1] != pm(s[1]) || o[2] != pm(s[0]) || o[3] != a) ownOk = false;
    }
  char note[64];
  std::snprintf(note, sizeof note, "%s, %zu bytes", p.flat ? "RGBA" : "RGB", f.png.size());
  table.Add({"PNG decode (own inflater)", p.name, "libpng", t[0], ownOk && libpngOk, note});
  table.Add({"PNG decode (own inflater)", p.name, "libspng", t[1], ownOk && spngOk, note});
}

}  // namespace

// Arguments pick rows by kind ("inflate", "png"); none runs them all.
int main(int argc, char** argv) {
  const qmbench::Wanted wanted(argc, argv);
  qmbench::Table table;
  for (const qmbench::Picture& p : qmbench::Pictures()) {
    const PngFile f = MakeFile(p);
    if (wanted("inflate")) InflateRow(f, table);
    if (wanted("png")) PngRow(f, table);
  }
  return table.Print();
}
