/*
 * Pins the stored form of the records and their text fields. Round trips use records with distinct
 * field values and show that Encode and Decode agree with each other. That alone would miss a
 * layout error made in both directions, so the golden tests also check bytes at fixed offsets. The
 * text tests cover padding, cutting, trimming and the Windows-1252 conversion.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "records/record_codec.h"
#include "records/record_fill.h"

using namespace records;

namespace {

// Encoding the decoded record again compares bytes as well as fields, so the result does not rest
// on the record's operator== alone.
template <class R> void ExpectRoundTrip() {
  const R original = qmtest::Distinct<R>();
  const std::vector<uint8_t> bytes = Encode(original);
  ASSERT_EQ(bytes.size(), R::kStoredSize);
  R back{};
  ASSERT_TRUE(Decode(std::span<const uint8_t>(bytes), back));
  EXPECT_TRUE(back == original);
  EXPECT_EQ(Encode(back), bytes);
}

// Reads the low byte first: 0x34, 0x12 gives 0x1234.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

}  // namespace

TEST(Records, EveryKindRoundTripsAtItsStoredLength) {
  ExpectRoundTrip<SpriteRecord>();
  ExpectRoundTrip<PointsRecord>();
  ExpectRoundTrip<PathRecord>();
  ExpectRoundTrip<CurveRecord>();
  ExpectRoundTrip<TemplateMasterRecord>();
  ExpectRoundTrip<TextFormat>();
}

TEST(Records, SpriteGoldenBytes) {
  SpriteRecord s;
  s.UserPicSlot = -1;
  s.Pic1File = u"none";
  s.Angle = 90.0;
  s.Text.FontSize = 0x1234;
  s.PathList[300] = 0x0102;
  const auto b = Encode(s);
  EXPECT_EQ(U16(b, 3498), 0xFFFF);
  EXPECT_EQ(std::memcmp(&b[2486], "none", 4), 0);
  // The field fills 500 bytes from 2486; after the four letters the rest must be spaces, not
  // zeros.
  for (size_t i = 2490; i < 2986; ++i) ASSERT_EQ(b[i], 0x20) << i;
  // 90.0 as an IEEE double is 0x4056800000000000, stored here lowest byte first.
  const uint8_t angle[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x56, 0x40};
  EXPECT_EQ(std::memcmp(&b[64], angle, 8), 0);
  EXPECT_EQ(U16(b, 316 + 2152), 0x1234);  // TextFormat inline at 316
  EXPECT_EQ(U16(b, 4106), 0x0102);        // last PathList entry ends the record
}

TEST(Records, MasterGoldenBytes) {
  TemplateMasterRecord m;
  m.ZOrder[1] = 7;
  m.ZOrder[200] = ZOrderFree;
  m.PicFromFile[0].Region2 = -1;
  m.Pic2Frame[200].Height = 0x01020304;
  m.BackTransparent = -1;
  const auto b = Encode(m);
  // Entries take two bytes from offset 622, index 0 included, so ZOrder[1] is at 624 and
  // ZOrder[200] at 1022.
  EXPECT_EQ(U16(b, 624), 7);
  EXPECT_EQ(U16(b, 622 + 400), 999);
  EXPECT_EQ(U16(b, 1026), 0xFFFF);
  EXPECT_EQ(b[8256], 0x04);
  EXPECT_EQ(b[8259], 0x01);
  EXPECT_EQ(U16(b, 8272), 0xFFFF);
}

TEST(Records, PathCurvePointOffsets) {
  PathRecord p;
  p.FillColor = 0x00AABBCC;
  p.InRegion2 = -1;
  auto b = Encode(p);
  EXPECT_EQ(b[28], 0xCC);
  EXPECT_EQ(b[30], 0xAA);
  EXPECT_EQ(U16(b, 544), 0xFFFF);
  CurveRecord c;
  c.PtCount = 3;
  c.Spare9 = -2;
  b = Encode(c);
  EXPECT_EQ(U16(b, 8), 3);
  EXPECT_EQ(U16(b, 32), 0xFFFE);
  PointsRecord pts;
  pts.Pt[1000] = {-1, 5};
  b = Encode(pts);
  // Each point takes eight bytes after a two-byte start: 2 + 8 * 1000 = 8002 for x, and y follows
  // four bytes later.
  EXPECT_EQ(U16(b, 8002), 0xFFFF);
  EXPECT_EQ(b[8006], 5);
}

TEST(TextFields, PaddedCutAndTrimmed) {
  FixedText<20> name;
  name = u"Deleted";
  EXPECT_EQ(name.Raw(), QStringLiteral("Deleted") + QString(13, ' '));
  EXPECT_TRUE(name.Is(u"Deleted"));
  name = u"abcdefghijklmnopqrstuvwxy";  // 25 characters
  EXPECT_EQ(name.Raw(), QStringLiteral("abcdefghijklmnopqrst"));
  name = u"  spaced  ";
  EXPECT_EQ(name.Trimmed(), QStringLiteral("spaced"));
}

TEST(TextFields, Windows1252) {
  FixedText<4> t;
  EXPECT_TRUE(t.Set(u"é€"));
  EXPECT_EQ(static_cast<uint8_t>(t.bytes[0]), 0xE9);
  EXPECT_EQ(static_cast<uint8_t>(t.bytes[1]), 0x80);
  EXPECT_EQ(t.Trimmed(), QString::fromUtf8("é€"));
  EXPECT_FALSE(t.Set(u"漢"));  // not in the code page: kept as '?' and reported
  EXPECT_EQ(t.Trimmed(), QStringLiteral("?"));
  // Every byte decodes and encodes back to itself.
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    // Starts false so that the call itself must report success. The loop also covers bytes that
    // Windows-1252 leaves unassigned, such as 0x81.
    bool lossless = false;
    EXPECT_EQ(ToCp1252(FromCp1252(&c, 1), &lossless), std::string(1, c));
    EXPECT_TRUE(lossless) << b;
  }
}
