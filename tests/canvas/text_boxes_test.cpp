/*
 * Checks which text a box shows, where it is drawn, and when a placeholder picture takes its
 * place. Most tests compose a white scene and measure the rectangle of pixels that are no longer
 * white, which avoids depending on exact glyph shapes. The choice of text and the size of the
 * placeholder are also tested alone, through tables of inputs and results. Scenes are changed and
 * composed again within a test, so a later result depends on the settings made before it.
 */
#include <gtest/gtest.h>

#include "canvas/text_boxes.h"
#include "doc_builder.h"

namespace canvastest {
namespace {

using namespace records;

// The rectangle covered by pixels that differ from white.
QRect Painted(const QImage& img) {
  // The limits start inside out, so the first painted pixel sets all four. x1 still at -1 means
  // nothing was painted, and the result is an empty rectangle.
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  // A QRect made from two points includes both, so the width is x1 - x0 + 1.
  return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// A 400 x 200 page filled by one text box. The Scene base is built first, so the document exists
// when the builder takes it. The text gets its colour from path 1, and the blanks around the font
// name are there to be trimmed.
struct TextScene : Scene {
  TextScene() : Scene(400, 200), b(*doc, {0, 0, 400, 200}) {
    b.Sprite().HasText = -1;
    b.Sprite().TextColorPath = 1;
    auto& t = b.Sprite().Text;
    t.Text = u"Wide";
    t.FontName = u"  DejaVu Sans  ";
    t.FontSize = 12;
    b.Path(1, true, kBlackOle);
    b.Box(1, CurveTextBox, 0, 0, 400, 200);
  }
  SpriteBuilder b;
};

TEST(TextBoxes, TextIsDrawnOnlyWhileTheObjectHasText) {
  TextScene s;
  s.Compose();
  EXPECT_FALSE(Painted(s.Out()).isEmpty());
  EXPECT_EQ(s.b.Sprite().Text.FontName.Trimmed(), "DejaVu Sans");
  EXPECT_TRUE(s.b.Sprite().Text.FontName.Raw().startsWith("DejaVu Sans"));  // trimmed and stored back

  s.b.Sprite().HasText = 0;
  s.Compose();
  EXPECT_TRUE(Painted(s.Out()).isEmpty());
}

TEST(TextBoxes, AlignmentPlacesTheGlyphsInTheBox) {
  struct Case {
    int16_t h, v;
  };
  for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{0, 2}, Case{1, 0}, Case{1, 1}, Case{1, 2}, Case{2, 0},
                        Case{2, 1}, Case{2, 2}}) {
    TextScene s;
    s.b.Sprite().Text.TextAlign = c.h;
    s.b.Sprite().Text.LineAlign = c.v;
    s.Compose();
    const QRect r = Painted(s.Out());
    ASSERT_FALSE(r.isEmpty());
    // Em size 24 pixels: glyphs about 17 high.
    EXPECT_GT(r.height(), 12);
    EXPECT_LT(r.height(), 28);
    const QPointF m = QRectF(r).center();
    // The expected centre uses the measured width, since glyph widths depend on the font: text at
    // the left is centred at half its width, text at the right at 400 minus that.
    const double wantX = c.h == 0 ? r.width() / 2.0 : c.h == 1 ? 200 : 400 - r.width() / 2.0;
    // The height is known well enough for fixed values: 14 from the top edge, the middle, or 200 -
    // 14 = 186.
    const double wantY = c.v == 0 ? 14 : c.v == 1 ? 100 : 186;
    EXPECT_NEAR(m.x(), wantX, 8) << c.h << c.v;
    EXPECT_NEAR(m.y(), wantY, 10) << c.h << c.v;
  }
}

TEST(TextBoxes, StylesAndAnUnknownFamilyStillDrawText) {
  TextScene s;
  s.b.Sprite().Text.FontName = u"No Such Family";
  s.Compose();
  const QRect plain = Painted(s.Out());
  EXPECT_FALSE(plain.isEmpty());
  s.b.Sprite().Text.Underline = -1;
  s.b.Sprite().Text.Bold = -1;
  s.Compose();
  // No letter of "Wide" goes below the baseline, so the underline is what moves the bottom edge
  // down.
  EXPECT_GT(Painted(s.Out()).bottom(), plain.bottom());
}

TEST(TextBoxes, ChoiceOfTextFollowsTheLanguageAndTheSlot) {
  canvas::TextLanguage lang;
  // Any other phrase number gives a question mark, so asking for the wrong one shows in the
  // result. The blanks check that the phrase is trimmed.
  lang.Phrase = [](int n) { return n == 112 ? QStringLiteral("  Cliquez  ") : QStringLiteral("?"); };
  struct Case {
    const char* pictureLanguage;
    const char* offset;
    int16_t slot, hasPic;
    const char* stored;
    const char* shown;
    bool placeholder;
  };
  // With offset 101 a picture slot shows phrase 112, and an object that is no slot keeps its own
  // text. The placeholder replaces the text when a picture language is set, the slot has no
  // picture and the text is exactly "Click to select"; a small c is enough to keep the text.
  const Case cases[] = {
      {"none", "0", -1, 0, " Click to select ", "Click to select", false},
      {"none", "101", -1, 0, "Click to select", "Cliquez", false},
      {"none", "101", 0, 0, "Hello", "Hello", false},
      {"none", "101", -1, -1, "Mine", "Cliquez", false},  // a slot shows the phrase whatever it holds
      {"0", "0", -1, 0, "Click to select", "", true},
      {"0", "0", -1, 0, "click to select", "click to select", false},
      {"0", "0", -1, -1, "Click to select", "Click to select", false},
      {"0", "0", 0, 0, "Click to select", "Click to select", false},
  };
  for (const Case& c : cases) {
    lang.PictureLanguage = c.pictureLanguage;
    lang.LanguageOffset = c.offset;
    canvas::SpriteRecord sp;
    sp.UserPicSlot = c.slot;
    sp.Region1HasPic = c.hasPic;
    sp.Text.Text = QString::fromUtf8(c.stored);
    // A fresh request for each case, so a placeholder asked for by an earlier one cannot carry
    // over.
    canvas::PlaceholderRequest req;
    EXPECT_EQ(canvas::ChooseBoxText(sp, QRect(1, 2, 3, 4), lang, req), QString::fromUtf8(c.shown)) << c.stored;
    EXPECT_EQ(req.Set, c.placeholder) << c.stored;
    if (req.Set) {
      EXPECT_EQ(req.Rect, QRect(1, 2, 3, 4));
    }
  }
}

TEST(TextBoxes, PlaceholderPictureSizes) {
  const QRect box(0, 0, 200, 100);
  // A picture smaller than the box is scaled up to leave 15 free at the tighter sides: height 100
  // - 30 = 70, width 40 * 70 / 30 = 93. The left edge (200 - 93) / 2 = 53.5 goes to the even 54.
  EXPECT_EQ(canvas::PlaceholderRect(40, 30, box), QRect(54, 15, 93, 70));
  // Larger both ways, the picture covers the box instead: width 200 gives height 150, and the
  // surplus 50 is split into 25 above and 25 below.
  EXPECT_EQ(canvas::PlaceholderRect(400, 300, box), QRect(0, -25, 200, 150));
  EXPECT_EQ(canvas::PlaceholderRect(80, 20, box), QRect(15, 29, 170, 42));   // fits, wider: W - 30; 42.5 to even
  EXPECT_EQ(canvas::PlaceholderRect(300, 50, box), QRect(0, 34, 200, 33));   // wider than the box only; 33.5 to even
  EXPECT_EQ(canvas::PlaceholderRect(50, 300, box), QRect(92, 0, 17, 100));   // taller only
  EXPECT_EQ(canvas::PlaceholderRect(1000, 200, box), QRect(-150, 0, 500, 100));  // both, wider shape
  // The margins take 30, so a box 29 wide has no room left and there is no rectangle.
  EXPECT_FALSE(canvas::PlaceholderRect(40, 30, QRect(0, 0, 29, 100)));
  EXPECT_FALSE(canvas::PlaceholderRect(40, 30, QRect(0, 0, 200, 0)));
  EXPECT_FALSE(canvas::PlaceholderRect(0, 30, box));
}

TEST(TextBoxes, PlaceholderPictureIsDrawnCentredAndClippedToTheTextBox) {
  Scene scene(300, 200);
  SpriteBuilder b(*scene.doc, {0, 0, 200, 100});
  auto& sp = b.Sprite();
  sp.HasText = -1;
  sp.UserPicSlot = -1;
  sp.Text.Text = u"Click to select";
  sp.Text.FontSize = 12;
  b.Path(1, true, kBlackOle);
  b.Box(1, CurveTextBox, 0, 0, 200, 100);
  scene.env.Language.PictureLanguage = "2";
  scene.surfaces.pictemplateclick = Plain(40, 30, 0xFF00FF00);
  scene.Compose();
  EXPECT_EQ(Painted(scene.Out()), QRect(54, 15, 93, 70));
  EXPECT_EQ(Rgb(scene.Out(), 100, 50), 0x00FF00u);

  scene.surfaces.pictemplateclick = Plain(400, 300, 0xFF00FF00);
  scene.Compose();
  // The placement is (0, -25, 200, 150), as in the size test; what sticks out above and below is
  // cut off at the text box.
  EXPECT_EQ(Painted(scene.Out()), QRect(0, 0, 200, 100));

  // Turned with the object about its centre (100, 50): the 93 x 70 picture stands upright.
  scene.surfaces.pictemplateclick = Plain(40, 30, 0xFF00FF00);
  sp.Angle = 90;
  scene.Compose();
  const QRect turned = Painted(scene.Out());
  EXPECT_NEAR(turned.width(), 70, 2);
  EXPECT_NEAR(turned.height(), 93, 2);
  EXPECT_NEAR(QRectF(turned).center().x(), 100, 2);
  EXPECT_NEAR(QRectF(turned).center().y(), 50, 2);
  sp.Angle = 0;

  // Once the region holds a picture the placeholder goes.
  sp.Region1HasPic = -1;
  scene.Compose();
  EXPECT_FALSE(Painted(scene.Out()).contains(QRect(0, 0, 200, 100)));
}

TEST(TextBoxes, TextTurnsWithTheObject) {
  TextScene s;
  s.b.Sprite().Text.TextAlign = 1;
  s.b.Sprite().Text.LineAlign = 1;
  // A wide line makes width and height differ clearly, so their exchange after a quarter turn can
  // be measured. Both alignments are centred, which keeps the text on the turning point (200,
  // 100).
  s.b.Sprite().Text.Text = u"WWWWWWWW";
  s.Compose();
  const QRect flat = Painted(s.Out());
  s.b.Sprite().Angle = 90;
  s.Compose();
  const QRect turned = Painted(s.Out());
  EXPECT_NEAR(turned.width(), flat.height(), 3);
  EXPECT_NEAR(turned.height(), flat.width(), 3);
  EXPECT_NEAR(QRectF(turned).center().x(), 200, 3);
  EXPECT_NEAR(QRectF(turned).center().y(), 100, 3);
}

}  // namespace
}  // namespace canvastest
