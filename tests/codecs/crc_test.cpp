/*
 * Checks clsCRC against the published check values for "123456789", in its CRC-32 mode (reported
 * as -1) and its 16-bit mode (0). The Calculate calls start afresh, while the Add calls continue
 * from the register that Clear and SetValue change. Value reads that register, complemented for
 * CRC-32.
 */
#include "codecs/crc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "support/test_env.h"

using codecs::clsCRC;

TEST(CrcTest, CheckValuesOfBothAlgorithms) {
  clsCRC crc;
  EXPECT_EQ(crc.Algorithm(), -1);
  EXPECT_EQ(static_cast<uint32_t>(crc.CalculateString("123456789")), 0xCBF43926u);
  crc.SetAlgorithm(0);
  EXPECT_EQ(crc.Algorithm(), 0);
  EXPECT_EQ(crc.CalculateString("123456789"), 0x31C3);
  crc.SetAlgorithm(1);
  EXPECT_EQ(crc.Algorithm(), -1);
}

TEST(CrcTest, ClearedRegistersReadZero) {
  clsCRC crc;
  crc.Clear();
  // CRC-32 reads back complemented, so zero here means a register of all ones.
  EXPECT_EQ(crc.Value(), 0);
  crc.SetAlgorithm(0);
  EXPECT_EQ(crc.Value(), 0);
}

TEST(CrcTest, PiecewiseEqualsWhole) {
  for (int32_t algorithm : {0, 1}) {
    clsCRC crc;
    crc.SetAlgorithm(algorithm);
    crc.AddString("Quill");
    const int32_t piecewise = crc.AddString("moor");
    // The register still holds the piecewise state here, so equality also proves CalculateString
    // restarts.
    EXPECT_EQ(piecewise, crc.CalculateString("Quillmoor")) << algorithm;
  }
}

TEST(CrcTest, ValueSetterStoresTheRegister) {
  clsCRC crc;
  crc.SetValue(0x12345678);
  EXPECT_EQ(crc.Value(), ~0x12345678);
  // Continuing a CRC-32: set the complement of an earlier result.
  const int32_t first = crc.CalculateString("1234");
  crc.SetValue(~first);
  EXPECT_EQ(static_cast<uint32_t>(crc.AddString("56789")), 0xCBF43926u);

  crc.SetAlgorithm(0);
  crc.SetValue(0x1ABCD);
  // Only the low 16 bits count: 0x1ABCD reads as 0xABCD and continues identically.
  EXPECT_EQ(crc.Value(), 0xABCD);
  const int32_t continued = crc.AddString("x");
  crc.SetValue(0xABCD);
  EXPECT_EQ(crc.AddString("x"), continued);
}

TEST(CrcTest, Latin1TextsCountOneBytePerCharacter) {
  clsCRC a, b;
  // The two UTF-8 bytes C3 96 are hashed as the single byte D6.
  EXPECT_EQ(a.CalculateString("\xC3\x96"), b.CalculateBytes({0xD6}));  // U+00D6
}

TEST(CrcTest, Files) {
  const auto dir = qmtest::MakeTempDir("crc");
  clsCRC crc;
  {
    std::ofstream(dir / "digits", std::ios::binary) << "123456789";
    std::ofstream(dir / "empty", std::ios::binary);
  }
  EXPECT_EQ(static_cast<uint32_t>(*crc.CalculateFile((dir / "digits").string())), 0xCBF43926u);
  crc.AddString("abc");
  const int32_t before = crc.Value();
  // An empty file yields no value and keeps the register from "abc"; a missing one throws.
  EXPECT_FALSE(crc.CalculateFile((dir / "empty").string()).has_value());
  EXPECT_EQ(crc.Value(), before);
  EXPECT_THROW(crc.CalculateFile((dir / "missing").string()), std::system_error);
}
