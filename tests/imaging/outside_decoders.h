/*
 * Decodes PNG and JPEG files held in memory into tightly packed rows, top row first, and scores
 * how close two byte buffers are. A test can decode what was encoded and pass the result with the
 * source pixels to Psnr.
 */
#pragma once
// Outside reference decoders (libpng, libjpeg) for what the drawing layer encodes.
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace qmtest {

// RGBA rows, top row first; empty on failure.
inline std::vector<uint8_t> DecodePngRGBA(const std::vector<uint8_t>& file, uint32_t& width, uint32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means packed rows. Width and height are written only after this succeeds.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return out;
}

// RGB rows, top row first.
inline std::vector<uint8_t> DecodeJpegRGB(const std::vector<uint8_t>& file, uint32_t& width, uint32_t& height) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error manager must be in place before the decompressor is created.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  // The output format can be chosen only between reading the header and starting decompression.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  width = cinfo.output_width;
  height = cinfo.output_height;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3);
  // jpeg_read_scanlines advances output_scanline, which moves the row pointer on.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.data() + static_cast<size_t>(cinfo.output_scanline) * width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

inline double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double se = 0;
  // b must hold at least as many bytes as a.
  for (size_t i = 0; i < a.size(); ++i) se += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  // Equal buffers would divide by zero below, so they score a fixed 99. A mean squared error of 1
  // scores about 48.1.
  if (se == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 / (se / a.size()));
}

}  // namespace qmtest
