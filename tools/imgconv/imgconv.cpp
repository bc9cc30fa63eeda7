/*
 * Converts one picture file to another format from command-line arguments. Run checks the options
 * and the output extension first, then loads the picture, applies the optional colour key and
 * calls the writer that matches the extension. Usage errors return code 2, failed reads or writes
 * return 1, and success returns the default Result.
 */
#include "imgconv/imgconv.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "imaging/c32bppdib.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdiplus/startup.h"

namespace imgconv {
namespace {

constexpr const char* kUsage =
    "usage: imgconv INPUT OUTPUT [--quality N] [--no-gdiplus] [--no-zlib] [--key 0xBBGGRR]";

Result Fail(int code, const std::string& message) { return Result{code, message}; }

std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Succeeds only if the whole text is consumed, so "70x" fails. Overflow saturates to the limits of
// long, which the callers' range checks reject.
bool ParseNumber(const std::string& text, long& value, int base) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, base);
  return end && *end == 0;
}

}  // namespace

Result Run(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  int32_t quality = 70;
  bool noGdiplus = false, noZlib = false;
  // -1 means no key was given, since 0 is a valid colour.
  long key = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--quality" || a == "--key") {
      long v = 0;
      // Base 0 lets --key take a 0x prefix, but a leading zero then means octal: 010 is 8.
      if (i + 1 >= args.size() || !ParseNumber(args[i + 1], v, a == "--key" ? 0 : 10))
        return Fail(2, "imgconv: " + a + " needs a number");
      if (a == "--quality") {
        if (v < 1 || v > 100) return Fail(2, "imgconv: --quality must lie in 1..100");
        quality = static_cast<int32_t>(v);
      } else {
        if (v < 0 || v > 0xFFFFFF) return Fail(2, "imgconv: --key must be a colour 0xBBGGRR");
        key = v;
      }
      ++i;
    } else if (a == "--no-gdiplus") {
      noGdiplus = true;
    } else if (a == "--no-zlib") {
      noZlib = true;
    } else if (!a.empty() && a[0] == '-') {
      // Paths starting with a dash land here too; write ./-a.png instead.
      return Fail(2, "imgconv: unknown option " + a + "; " + kUsage);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Fail(2, kUsage);
  const std::string& input = files[0];
  const std::string& output = files[1];
  const std::string ext = Extension(output);
  if (ext != "png" && ext != "jpg" && ext != "jpeg" && ext != "gif" && ext != "bmp" && ext != "tga")
    return Fail(2, "imgconv: unknown output format \"" + ext + "\" (png, jpg, gif, bmp, tga)");

  // These switches come before the image object exists, so they precede both loading and saving.
  if (noGdiplus) gdiplus::SetAvailable(false);
  if (noZlib) {
    dynlib::SetHidden("zlib1.dll", true);
    dynlib::SetHidden("zlib.dll", true);
  }

  imaging::c32bppDIB dib;
  if (!dib.LoadPicture_File(input)) return Fail(1, "imgconv: cannot read a picture from " + input);
  if (key >= 0) dib.MakeTransparent(static_cast<uint32_t>(key));

  bool ok = false;
  if (ext == "png") {
    dib.PngPropertySet(-1);
    ok = dib.SaveToFile_PNG(output, false);
  } else if (ext == "jpg" || ext == "jpeg") {
    ok = dib.SaveToFile_JPG(output, quality, 0xFFFFFF, false);
  } else if (ext == "gif") {
    ok = dib.SaveToFile_GIF(output, true, 200, false);
  } else if (ext == "bmp") {
    ok = dib.SaveToFile_Bitmap(output, false, 255, false);
  } else {
    // Reached only for tga because of the extension check above. A format added there without its
    // own branch would be written as TGA.
    ok = dib.SaveToFile_TGA(output, false, false, false, false);
  }
  if (!ok) return Fail(1, "imgconv: cannot write " + output);
  return {};
}

}  // namespace imgconv
