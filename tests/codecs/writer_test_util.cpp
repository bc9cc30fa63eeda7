/*
 * Decodes the writers' output with outside libraries, so an error shared by the project's own
 * reader and writer can't hide. The PNG, JPEG and Qt decoders all end in packed R, G, B, A rows,
 * top first, while the GIF decoder keeps indices and palette for exact checks. Each decoder
 * returns false on failure and may by then have filled part of `out`, which is meaningful only
 * after true.
 */
#include "writer_test_util.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <QImage>
#include <csetjmp>
#include <cstring>
#include <fstream>

namespace wtest {

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool DecodePng(const std::vector<uint8_t>& bytes, Decoded& out) {
  png_image image;
  // libpng's simplified interface needs a zeroed structure with the version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it.
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int32_t>(image.width);
  out.height = static_cast<int32_t>(image.height);
  out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

namespace {
// `mgr` must stay the first member: libjpeg hands back a pointer to it, and OnJpegError casts that
// to the whole structure.
struct JpegErr {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
// libjpeg's default handler ends the process, and error_exit must not return; the jump leads back
// into DecodeJpeg, which then returns false.
void OnJpegError(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErr*>(cinfo->err)->jump, 1); }
}  // namespace

bool DecodeJpeg(const std::vector<uint8_t>& bytes, Decoded& out, int* warnings) {
  jpeg_decompress_struct cinfo;
  JpegErr err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header chooses a default output space, so the override comes after it and before
  // jpeg_start_decompress, which fixes the output format.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int32_t>(cinfo.output_width);
  out.height = static_cast<int32_t>(cinfo.output_height);
  // Alpha is preset to 255 here; the row loop writes only the three colour bytes of each pixel.
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
  std::vector<uint8_t> row(static_cast<size_t>(out.width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const int32_t y = static_cast<int32_t>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (int32_t x = 0; x < out.width; ++x) std::memcpy(out.rgba.data() + (static_cast<size_t>(y) * out.width + x) * 4, &row[x * 3], 3);
  }
  jpeg_finish_decompress(&cinfo);
  // Damage that libjpeg can patch over counts as a warning and still returns true, so a strict
  // test must check this number too.
  if (warnings) *warnings = static_cast<int>(err.mgr.num_warnings);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

namespace {
// A read position over borrowed bytes; the vector must outlive the decoder.
struct GifSource {
  const std::vector<uint8_t>* bytes;
  size_t pos;
};
int ReadGif(GifFileType* gif, GifByteType* buf, int n) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  // Clamped to what is left: at the end giflib gets a short count and reports the truncation
  // itself.
  const size_t take = std::min(static_cast<size_t>(n), src->bytes->size() - src->pos);
  std::memcpy(buf, src->bytes->data() + src->pos, take);
  src->pos += take;
  return static_cast<int>(take);
}
}  // namespace

bool DecodeGif(const std::vector<uint8_t>& bytes, DecodedGif& out) {
  GifSource src{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&src, ReadGif, &error);
  if (!gif) return false;
  // The code below uses just the first image and the global colour map, so a file with more frames
  // or only a local map is rejected.
  bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap != nullptr;
  if (ok) {
    const SavedImage& im = gif->SavedImages[0];
    out.width = im.ImageDesc.Width;
    out.height = im.ImageDesc.Height;
    out.palette.clear();
    out.indices.assign(im.RasterBits, im.RasterBits + static_cast<size_t>(out.width) * out.height);
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      out.palette.push_back(gif->SColorMap->Colors[i].Red);
      out.palette.push_back(gif->SColorMap->Colors[i].Green);
      out.palette.push_back(gif->SColorMap->Colors[i].Blue);
    }
    GraphicsControlBlock gcb;
    // Without a graphics control block the result is -1; giflib uses the same value for a block
    // with no transparent colour.
    out.transparent = DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK ? gcb.TransparentColor : -1;
  }
  // Closing frees the saved images and the colour map, so everything has been copied out before.
  DGifCloseFile(gif, &error);
  return ok;
}

bool DecodeQt(const std::vector<uint8_t>& bytes, const char* format, Decoded& out) {
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), format)) return false;
  // Whatever format Qt chose, this gives straight alpha in R, G, B, A byte order on any machine.
  image = image.convertToFormat(QImage::Format_RGBA8888);
  out.width = image.width();
  out.height = image.height();
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int32_t y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * out.width * 4, image.constScanLine(y), static_cast<size_t>(out.width) * 4);
  return true;
}

}  // namespace wtest
