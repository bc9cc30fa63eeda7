// The own JPEG, PNG and GIF writers against libjpeg-turbo, libpng and giflib on the
// benchmark pictures, in one run, each pair doing the same work:
// - JPEG: quality 70, 4:4:4, optimised Huffman tables, against both the float and the
//   integer ("islow") DCT of libjpeg-turbo;
// - PNG: one encode each, zlib level 9 with its default strategy, the Paeth filter on
//   every row (the own writer's choice for true colour);
// - GIF: the octree palette and LZW against giflib's quantizer and encoder.
// Both outputs of every pair are decoded by the reference decoders and checked against
// the picture. JPEG and GIF take the pictures opaque (their peers have no alpha).
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "codecs/gif_writer.h"
#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "support/bench_args.h"
#include "support/bench_pairs.h"
#include "support/bench_pictures.h"
#include "support/mem_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The picture as the own writers get it: bottom-up premultiplied BGRA.
void FillHost(const qmbench::Picture& p, bool opaque, qmtest::MemHost& host) {
  host.InitializeDIB(p.w, p.h);
  bool partial = false, clear = false;
  for (int32_t y = 0; y < p.h; ++y)
    for (int32_t x = 0; x < p.w; ++x) {
      const uint8_t* s = p.Px(x, y);
      const uint32_t a = opaque ? 255 : s[3];
      uint8_t* d = host.Pixel(x, y);
      // The product is cut, not rounded: 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
      // PngRow therefore checks the own file against these stored pixels and not against the
      // picture.
      d[0] = uint8_t(s[2] * a / 255), d[1] = uint8_t(s[1] * a / 255), d[2] = uint8_t(s[0] * a / 255), d[3] = uint8_t(a);
      partial |= a != 0 && a != 255;
      clear |= a == 0;
    }
  // Partial alpha outranks clear pixels: a flat picture holding alpha 0, 128 and 255 is
  // AlphaComplex. AlphaSimple is left for pictures with just 0 and 255, and a picture filled as
  // opaque is AlphaNone.
  host.SetAlpha(partial ? codecs::AlphaComplex : clear ? codecs::AlphaSimple : codecs::AlphaNone);
}

// Works on `n` pixels and the first three bytes of each, so a fourth byte would be skipped. The
// strides are bytes per pixel, not per row, and both buffers must be packed without row padding.
double Psnr(const uint8_t* a, const uint8_t* b, size_t n, int strideA, int strideB) {
  double se = 0;
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      const double d = double(a[i * strideA + k]) - double(b[i * strideB + k]);
      se += d * d;
    }
  // Equal buffers would divide by zero, so 99 stands for a perfect match. The mean runs over 3 * n
  // samples: an error of 1 in each gives 10 * log10(65025), about 48.13 dB.
  return se == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * 3 * double(n) / se);
}

// ---- JPEG

Bytes RefJpeg(const Bytes& rgb, int w, int h, J_DCT_METHOD method) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The standard handler ends the process on a fatal error, so a failed reference encode stops the
  // benchmark and gives no row. JpegPsnr replaces that handler because a bad file there must
  // become a failed check.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 the library allocates the output itself and enlarges it as
  // needed. The memory belongs to this function, which releases it with free once the bytes are
  // copied.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. They also overwrite the coding
  // parameters, so quality, Huffman optimisation, DCT method and sampling have to follow this
  // call.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 70, TRUE);
  c.optimize_coding = TRUE;
  c.dct_method = method;
  // The defaults sample luma 2x2 against the chroma, which is 4:2:0. A factor of 1 for all three
  // components keeps chroma at full resolution, the 4:4:4 of the row's title.
  for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(c.next_scanline) * w * 3);
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Finishing flushes the last data and stores the final address and length in `out` and `size`;
  // before this call they do not describe the whole file.
  jpeg_finish_compress(&c);
  Bytes bytes(out, out + size);
  jpeg_destroy_compress(&c);
  free(out);
  return bytes;
}

// libjpeg hands its callbacks a pointer to `mgr`. That pointer can be cast back to JpegError only
// while `mgr` stays the first member.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// PSNR of a JPEG file against the picture, or -1 when it does not decode cleanly.
double JpegPsnr(const Bytes& file, const Bytes& rgb, int w, int h) {
  jpeg_decompress_struct d;
  JpegError err;
  d.err = jpeg_std_error(&err.mgr);
  // An error callback must not return to libjpeg. This one jumps to the setjmp below, which
  // releases the decoder and reports -1; the standard one would end the whole benchmark.
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return -1;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), file.size());
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  // A file of the wrong size leaves by the same path as a decoding error, before its rows are read
  // into a buffer measured for the picture.
  if (int(d.output_width) != w || int(d.output_height) != h) longjmp(err.jump, 1);
  Bytes pixels(size_t(w) * h * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = pixels.data() + size_t(d.output_scanline) * w * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  // libjpeg only counts damaged data as warnings and goes on with substitute pixels. The count is
  // taken after the finish call, so that it covers the whole file, and one warning is enough to
  // fail it.
  const long warnings = err.mgr.num_warnings;
  jpeg_destroy_decompress(&d);
  return warnings ? -1 : Psnr(pixels.data(), rgb.data(), size_t(w) * h, 3, 3);
}

void JpegRows(const qmbench::Picture& p, qmbench::Table& table) {
  qmtest::MemHost host;
  FillHost(p, true, host);
  const Bytes rgb = p.Rgb();
  Bytes own, viaFloat, viaIslow;
  // Each peer gets a warm-up and five timed rounds, with the own writer run again beside it,
  // twelve times in all. `own` is cleared before each encode and ends up holding the last one.
  // Decoding happens after the timing.
  const std::vector<qmbench::Pair> t =
      qmbench::AgainstEach([&] { own.clear(); codecs::cJPGWriter().SaveAsJPG("", own, &host, 70, 0); },
                           {{[&] { viaFloat = RefJpeg(rgb, p.w, p.h, JDCT_FLOAT); }, 5},
                            {[&] { viaIslow = RefJpeg(rgb, p.w, p.h, JDCT_ISLOW); }, 5}});
  const double po = JpegPsnr(own, rgb, p.w, p.h), pf = JpegPsnr(viaFloat, rgb, p.w, p.h),
               pi = JpegPsnr(viaIslow, rgb, p.w, p.h);
  char note[96];
  std::snprintf(note, sizeof note, "PSNR %.2f / %.2f dB, size %.3f", po, pf, double(own.size()) / double(viaFloat.size()));
  // The own file must exceed 25 dB and lose less than 0.5 dB to the peer: 36.2 against 36.6
  // passes, 36.0 against 36.6 fails. A peer that does not decode gives -1 and fails too. The row
  // copies `note` into a string, so the buffer can be filled again for the next row.
  table.Add({"JPEG encode q70 4:4:4 opt", p.name, "libjpeg-turbo float DCT", t[0], po > 25 && pf > 0 && po > pf - 0.5, note});
  std::snprintf(note, sizeof note, "PSNR %.2f / %.2f dB, size %.3f", po, pi, double(own.size()) / double(viaIslow.size()));
  table.Add({"JPEG encode q70 4:4:4 opt", p.name, "libjpeg-turbo islow DCT", t[1], po > 25 && pi > 0 && po > pi - 0.5, note});
}

// ---- PNG

Bytes RefPng(const qmbench::Picture& p, const Bytes& pixels, bool alpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes bytes;
  png_set_write_fn(
      png, &bytes,
      [](png_structp s, png_bytep data, png_size_t n) {
        auto* v = static_cast<Bytes*>(png_get_io_ptr(s));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_compression_level(png, 9);
  // When rows are filtered, libpng would choose zlib's filtered strategy by itself; naming the
  // default one keeps the compression work of both sides alike.
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_filter(png, 0, PNG_FILTER_PAETH);
  png_set_IHDR(png, info, png_uint_32(p.w), png_uint_32(p.h), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // `pixels` must hold four bytes per pixel with `alpha` and three without, in rows that follow
  // each other without padding. Another layout would shear the picture or read past its end.
  const size_t stride = size_t(p.w) * (alpha ? 4 : 3);
  for (int32_t y = 0; y < p.h; ++y) png_write_row(png, const_cast<png_bytep>(pixels.data() + y * stride));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

Bytes ReadPng(const Bytes& file, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // A file refused here leaves `w` and `h` untouched; PngRow starts them at 0, so its size test
  // then fails.
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  // Asking for RGBA makes libpng add alpha 255 to an RGB file, so files of both colour types
  // compare with four-byte pixels.
  image.format = PNG_FORMAT_RGBA;
  Bytes out(PNG_IMAGE_SIZE(image));
  w = int(image.width), h = int(image.height);
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) out.clear();
  png_image_free(&image);
  return out;
}

void PngRow(const qmbench::Picture& p, qmbench::Table& table) {
  qmtest::MemHost host;
  FillHost(p, false, host);
  const Bytes rgb = p.Rgb();
  // Photographs are opaque throughout, so their reference is written as RGB; flat pictures keep
  // their alpha channel.
  const Bytes& pixels = p.flat ? p.rgba : rgb;
  Bytes own, ref;
  const qmbench::Rounds t(
      {[&] { own.clear(); codecs::cPNGwriter().SaveAsPNG(host, "", own); }, [&] { ref = RefPng(p, pixels, p.flat); }}, 3);
  // The own file must decode to the host's pixels with the colour taken out of the alpha
  // (c * 255 / a, transparent pixels 0), the reference's to the picture itself.
  int ow = 0, oh = 0, rw = 0, rh = 0;
  const Bytes a = ReadPng(own, ow, oh), b = ReadPng(ref, rw, rh);
  // PNG is lossless, so the reference has to match byte for byte. The size test comes before the
  // loop because the loop finds pixels in `a` by the picture's width.
  bool ok = ow == p.w && oh == p.h && b == p.rgba;
  for (int32_t y = 0; ok && y < p.h; ++y)
    for (int32_t x = 0; x < p.w; ++x) {
      const uint8_t* s = &a[(size_t(y) * p.w + x) * 4];
      const uint8_t* d = host.Pixel(x, y);
      const uint32_t al = d[3];
      // Undoes the premultiplication with the same integer cut: 100 at alpha 128 gives 100 * 255 /
      // 128 = 199, although the picture had 200. Alpha 0 is taken first, since it would divide by
      // zero.
      const auto straight = [al](uint32_t c) { return al == 0 ? 0u : std::min(255u, c * 255 / al); };
      if (s[3] != al || s[0] != straight(d[2]) || s[1] != straight(d[1]) || s[2] != straight(d[0])) ok = false;
    }
  char note[64];
  std::snprintf(note, sizeof note, "size %.3f", double(own.size()) / double(ref.size()));
  table.Add({"PNG encode level 9 Paeth", p.name, "libpng, same settings", t.Of(0, 1), ok, note});
}

// ---- GIF

Bytes RefGif(const Bytes& rgb, int w, int h) {
  // giflib's quantizer wants each channel in a plane of its own, so this split is part of the
  // peer's measured time.
  std::vector<GifByteType> r(size_t(w) * h), g(r.size()), b(r.size()), indices(r.size());
  for (size_t i = 0; i < r.size(); ++i) r[i] = rgb[i * 3], g[i] = rgb[i * 3 + 1], b[i] = rgb[i * 3 + 2];
  int colours = 256;
  GifColorType palette[256];
  GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, r.data(), g.data(), b.data(), indices.data(), palette);
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(
      &bytes,
      [](GifFileType* f, const GifByteType* data, int n) {
        auto* v = static_cast<Bytes*>(f->UserData);
        v->insert(v->end(), data, data + n);
        return n;
      },
      &error);
  // A colour map's size must be a power of two, so all 256 entries are passed and not the count
  // the quantizer returns in `colours`.
  ColorMapObject* map = GifMakeMapObject(256, palette);
  EGifPutScreenDesc(gif, w, h, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
  for (int y = 0; y < h; ++y) EGifPutLine(gif, indices.data() + size_t(y) * w, w);
  // Closing writes the trailer through the callback, so `bytes` is a complete file only from here
  // on. The encoder works with its own copy of the map, and this one is freed separately.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

// PSNR of a GIF file's first image against the picture, or -1 when it does not decode.
double GifPsnr(const Bytes& file, const Bytes& rgb, int w, int h) {
  struct Reader {
    const Bytes* file;
    size_t at = 0;
  } reader{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(
      &reader,
      [](GifFileType* f, GifByteType* out, int n) {
        auto* r = static_cast<Reader*>(f->UserData);
        // A request past the end gets what is left: 10 bytes when 255 are asked for and 10 remain.
        // giflib takes the short count as a read error, so a truncated file ends as -1.
        const int k = int(std::min<size_t>(size_t(n), r->file->size() - r->at));
        std::memcpy(out, r->file->data() + r->at, size_t(k));
        r->at += size_t(k);
        return k;
      },
      &error);
  if (!gif) return -1;
  double psnr = -1;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1 && gif->SWidth == w && gif->SHeight == h) {
    const SavedImage& im = gif->SavedImages[0];
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
    Bytes pixels(size_t(w) * h * 3);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
      // The remainder keeps an index inside the map: index 200 with 128 colours reads entry 72.
      const GifColorType c = map->Colors[im.RasterBits[i] % map->ColorCount];
      pixels[i * 3] = c.Red, pixels[i * 3 + 1] = c.Green, pixels[i * 3 + 2] = c.Blue;
    }
    psnr = Psnr(pixels.data(), rgb.data(), size_t(w) * h, 3, 3);
  }
  DGifCloseFile(gif, &error);
  return psnr;
}

uint32_t Crc32(const Bytes& bytes) {
  return uint32_t(crc32(crc32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
}

// A new writer for each call carries no state from one encode to the next. GifRow times the fast
// form and runs the plain one once, untimed, to compare the bytes.
Bytes OwnGif(const qmtest::MemHost& host, bool fast) {
  Bytes file;
  bool adaptive = true;
  codecs::cGIFwriter writer;
  writer.SetFastPaths(fast);
  writer.SaveAsGIF(host, "", file, adaptive, 128);
  return file;
}

// The own file is also the writer's plain forms' file to the byte (their CRC-32s agree).
void GifRow(const qmbench::Picture& p, qmbench::Table& table) {
  qmtest::MemHost host;
  FillHost(p, true, host);
  const Bytes rgb = p.Rgb();
  Bytes own, ref;
  // The limit splits the two picture sizes: 1920x1080 is about 2.07 million pixels and gets 21
  // rounds, 4000x3000 is 12 million and gets 9.
  const int rounds = p.w * p.h > 4'000'000 ? 9 : 21;
  const qmbench::Rounds t({[&] { own = OwnGif(host, true); }, [&] { ref = RefGif(rgb, p.w, p.h); }}, rounds);
  const uint32_t crc = Crc32(own), plainCrc = Crc32(OwnGif(host, false));
  const double po = GifPsnr(own, rgb, p.w, p.h), pr = GifPsnr(ref, rgb, p.w, p.h);
  char note[128];
  std::snprintf(note, sizeof note, "PSNR %.2f / %.2f dB, size %.3f, CRC-32 %08x%s", po, pr,
                double(own.size()) / double(ref.size()), crc, crc == plainCrc ? "" : " (plain forms differ)");
  // A file that does not decode scores -1 and so fails the 20 dB floor. Differing CRCs fail the
  // row even when both pictures are good.
  table.Add({"GIF encode (octree + LZW)", p.name, "giflib quantize + encode", t.Of(0, 1),
             po > 20 && pr > 20 && crc == plainCrc, note});
}

}  // namespace

// Arguments pick rows by format ("jpeg", "png", "gif"); none runs them all.
int main(int argc, char** argv) {
  const qmbench::Wanted wanted(argc, argv);
  qmbench::Table table;
  for (const qmbench::Picture& p : qmbench::Pictures()) {
    if (wanted("jpeg")) JpegRows(p, table);
    if (wanted("png")) PngRow(p, table);
    if (wanted("gif")) GifRow(p, table);
  }
  // The table's status becomes the exit code, so one failed check makes the whole run fail.
  // Arguments that match no format leave the table empty, which returns 0.
  return table.Print();
}
