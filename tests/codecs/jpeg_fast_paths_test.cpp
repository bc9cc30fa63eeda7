// The JPEG encoder's fast forms (four and eight lanes, statistics counted while sampling,
// the word-at-a-time bit buffer) against the plain form, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "codecs/jpeg_writer.h"
#include "writer_test_util.h"

using codecs::cJPGWriter;
using qmtest::MemHost;
using wtest::BGRA;

namespace {

struct Picture {
  const char* name;
  int32_t width, height;
  std::function<uint32_t(int, int)> pixel;  // B, G, R, A for wtest::Fill
};

uint32_t Noise(int x, int y) {
  uint32_t s = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
  return s ^ s >> 15;
}

std::vector<Picture> Pictures() {
  return {
      {"one pixel", 1, 1, [](int, int) { return BGRA(10, 200, 30, 255); }},
      {"nine by one", 9, 1, [](int x, int) { return BGRA(uint8_t(x * 25), 0, 255, 255); }},
      {"odd, noise", 37, 21,
       [](int x, int y) { const uint32_t s = Noise(x, y); return BGRA(uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), 255); }},
      {"gradient with clear holes", 413, 297,
       [](int x, int y) {
         if ((x / 50 + y / 30) % 7 == 0) return BGRA(0, 0, 0, 0);
         return BGRA(uint8_t(x * 255 / 412), uint8_t(y * 255 / 296), uint8_t((x + y) & 255), 255);
       }},
      {"partial alpha", 64, 40,
       [](int x, int y) {
         const uint8_t a = uint8_t(x * 4 + 1);
         return BGRA(uint8_t(y * a / 255), uint8_t(a / 2), uint8_t(Noise(x, y) % (a + 1)), a);
       }},
      {"extremes", 48, 48, [](int x, int y) { return (x + y) % 2 ? BGRA(255, 255, 255, 255) : BGRA(0, 0, 0, 255); }},
      {"stripes of 0xFF bytes", 80, 24,
       [](int x, int y) { return x % 16 < 8 ? BGRA(255, 255, 255, 255) : BGRA(uint8_t(y * 10), 3, 250, 255); }},
      {"flat white", 16, 16, [](int, int) { return BGRA(255, 255, 255, 255); }},
  };
}

std::vector<uint8_t> Save(const MemHost& host, cJPGWriter::Form form, uint8_t quality, uint32_t fill, bool luminance,
                          bool& ok) {
  cJPGWriter w;
  w.SetForm(form);
  if (luminance) w.SetSamplingFactors(1, 1, 0, 0, 0, 0);
  std::vector<uint8_t> out;
  ok = w.SaveAsJPG("", out, &host, quality, fill);
  return out;
}

}  // namespace

// Every quality class (the rounded scale below 50, the linear one, all-1 tables above 100),
// three fill colours, colour and luminance-only, odd sizes and partial alpha.
TEST(JpegFastPaths, FastEqualsPlain) {
  using Form = cJPGWriter::Form;
  for (const Picture& p : Pictures()) {
    MemHost host;
    wtest::Fill(host, p.width, p.height, p.pixel);
    for (const uint8_t quality : {uint8_t{1}, uint8_t{30}, uint8_t{70}, uint8_t{95}, uint8_t{100}, uint8_t{150}})
      for (const uint32_t fill : {0xFFFFFFu, 0u, 0x123456u})
        for (const bool luminance : {false, true}) {
          bool okPlain = false;
          const std::vector<uint8_t> plain = Save(host, Form::kPlain, quality, fill, luminance, okPlain);
          ASSERT_TRUE(okPlain) << p.name;
          for (const Form form : {Form::kSse2, Form::kBest}) {
            bool ok = false;
            const std::vector<uint8_t> fast = Save(host, form, quality, fill, luminance, ok);
            ASSERT_TRUE(ok);
            ASSERT_EQ(fast, plain) << p.name << ", quality " << int(quality) << ", fill " << std::hex << fill
                                   << ", luminance " << luminance << ", form " << int(form);
          }
        }
  }
}

// Premultiplied bytes above their alpha overflow when laid over the fill colour: every form
// fails the save; so does quality 0.
TEST(JpegFastPaths, FailuresAreTheSame) {
  using Form = cJPGWriter::Form;
  MemHost bad;
  wtest::Fill(bad, 20, 12, [](int x, int y) { return x == 13 && y == 5 ? BGRA(200, 10, 10, 100) : BGRA(1, 2, 3, 255); });
  for (const Form form : {Form::kPlain, Form::kSse2, Form::kBest}) {
    bool ok = true;
    Save(bad, form, 70, 0xFFFFFF, false, ok);
    EXPECT_FALSE(ok) << int(form);
    MemHost good;
    wtest::Fill(good, 8, 8, [](int, int) { return BGRA(1, 2, 3, 255); });
    Save(good, form, 0, 0xFFFFFF, false, ok);
    EXPECT_FALSE(ok) << int(form);
  }
}
