// The background-sample library in the window: the thumbnails of the default data folder,
// the scroll bar, and picks for the background and for a region.
#include <filesystem>

#include "default_data.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using common::Program;
using dialogs::script::PushPress;

class BackgroundLibraryTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
  }
  // Shapes (the size dialog answered OK), then the first shape of a library group on the
  // blank picture.
  static void InsertShape(shell::frmQMRMain& w, int group = 0) {
    w.W.AskCanvasSize = true;
    PushPress(0);
    w.cmdMain[2]->Press();
    if (group != 0) w.cmbCategories[0]->SetListIndex(group);
    emit w.imgShape[0]->Click();
  }
  static int IndexOf(shell::frmQMRMain& w, const QString& name) {
    for (int i = 0; i < w.LstSamples->ListCount(); ++i)
      if (w.LstSamples->List(i).trimmed() == name) return i;
    return -1;
  }
};

TEST_F(BackgroundLibraryTest, ThumbnailsFillTheGridAndTheBarMovesIt) {
  auto& w = Start();
  const int n = w.LstSamples->ListCount();
  ASSERT_GT(n, 15);
  const int rows = (n + 4) / 5;
  EXPECT_EQ(w.picBackIcon->height(), rows * 140);
  EXPECT_EQ(w.vscrollBack->maximum(), (rows - 3) * 140);
  EXPECT_EQ(w.vscrollBack->singleStep(), 140);
  EXPECT_EQ(w.vscrollBack->pageStep(), 420);
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(w.imgBack.Has(i));
    EXPECT_TRUE(w.imgBack[i]->HasPicture()) << i;
    EXPECT_EQ(w.imgBack[i]->geometry(), QRect(6 + 140 * (i % 5), 6 + 140 * (i / 5), 128, 128));
  }
  w.cmdBackground->Press();
  EXPECT_TRUE(w.FraBackIcon->isVisibleTo(&w));
  EXPECT_EQ(w.W.LibraryTarget, 0);
  w.vscrollBack->SetValue(140);
  EXPECT_EQ(w.picBackIcon->y(), -140);
}

TEST_F(BackgroundLibraryTest, ADatabaseSampleBecomesTheBackgroundAfterTheSaveQuestion) {
  auto& w = Start();
  dialogs::script::Reset();
  const int sunset = IndexOf(w, "Sunset.jpg");
  ASSERT_GE(sunset, 0);
  // With an object on the canvas: message 3 first; Cancel keeps everything.
  InsertShape(w);
  ASSERT_EQ(w.Doc->SpriteCount, 1);
  w.W.LibraryTarget = 0;
  PushPress(2);
  emit w.imgBack[sunset]->Click();
  EXPECT_EQ(Program().MsgId, 3);
  EXPECT_EQ(w.Doc->SpriteCount, 1);
  EXPECT_EQ(w.Doc->TemplateMaster.BackgroundKind, records::BackgroundColor);
  // No: the canvas is emptied and the sample applied.
  PushPress(1);
  emit w.imgBack[sunset]->Click();
  EXPECT_EQ(w.Doc->SpriteCount, 0);
  EXPECT_EQ(w.Doc->TemplateMaster.BackgroundKind, records::BackgroundPicture);
  EXPECT_EQ(w.Doc->TemplateMaster.BackgroundFile.Trimmed(), "Sunset.jpg");
  EXPECT_EQ(w.Doc->PicFromFile[0].Region1, 0);
  EXPECT_EQ(Program().CanvasWidth, w.PicOriginal->Image().width());
  EXPECT_EQ(w.picActual->Image().size(), w.PicOriginal->Image().size());
  EXPECT_TRUE(w.optBackground[3]->Value());
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(BackgroundLibraryTest, PngSamplesForARegionGetNumberedKeyedCopies) {
  auto& w = Start();
  dialogs::script::Reset();
  int png = -1;
  for (int i = 0; i < w.LstSamples->ListCount() && png < 0; ++i)
    if (w.LstSamples->List(i).startsWith("png")) png = i;
  ASSERT_GE(png, 0);
  const QString name = w.LstSamples->List(png).trimmed();
  const QString file = name.left(name.size() - 3) + "png";
  InsertShape(w);
  auto& doc = *w.Doc;
  const int s = doc.CurSprite;
  ASSERT_GE(s, 1);
  w.W.LibraryTarget = 1;
  for (int k = 1; k <= 3; ++k) {
    emit w.imgBack[png]->Click();
    const fs::path copy = home / "TempFiles" / (QString::number(k) + file).toStdString();
    EXPECT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(doc.Sprites[s].Pic1File.Trimmed(), QString::fromStdString(copy.string()));
  }
  EXPECT_EQ(doc.PicFromFile[s].Region1, -1);
  EXPECT_EQ(doc.Sprites[s].Region1HasPic, -1);
  EXPECT_EQ(doc.PathTable[s][doc.Sprites[s].Region1Path].FillType, records::FillPicture);
  EXPECT_EQ(doc.Sprites[s].Refit1, -1);
  EXPECT_EQ(w.W.PicturePanelMode, 2);
  EXPECT_FALSE(Program().NothingToSave);
  const QImage copy(QString::fromStdString((home / "TempFiles" / ("3" + file).toStdString()).string()));
  ASSERT_FALSE(copy.isNull());
  bool transparent = false;
  for (int y = 0; y < copy.height() && !transparent; ++y)
    for (int x = 0; x < copy.width() && !transparent; ++x) transparent = qAlpha(copy.pixel(x, y)) == 0;
  EXPECT_TRUE(transparent);
}

// The region a sample goes to is the one the editor names: "Region 2" opened the editor's
// region, then the region-1 fill option and its Library button; the pick fills region 2.
TEST_F(BackgroundLibraryTest, ARegionSampleGoesToTheEditorsRegion) {
  auto& w = Start();
  dialogs::script::Reset();
  InsertShape(w, 1);  // the group of frames, whose region 2 takes a picture
  auto& doc = *w.Doc;
  const int s = doc.CurSprite;
  ASSERT_GE(s, 1);
  const auto& sp = doc.Sprites[s];
  ASSERT_EQ(sp.Kind, records::SpriteRegion2Picture);
  w.cmdShape[1]->Press();    // "Region 2": the panels and the editor on region 2
  w.OptRegion[3]->SetValue(true);  // then region 1: its border, and its fill
  w.OptRegion[2]->SetValue(true);
  ASSERT_EQ(w.W.ActiveRegion, sp.Region1Path);
  ASSERT_EQ(w.W.EditorRegion, sp.Region2Path);
  w.cmdFillPic->Press();
  ASSERT_EQ(w.W.LibraryTarget, 1);
  const int sunset = IndexOf(w, "Sunset.jpg");
  ASSERT_GE(sunset, 0);
  emit w.imgBack[sunset]->Click();
  EXPECT_EQ(sp.Region2HasPic, -1);
  EXPECT_EQ(sp.Pic2File.Trimmed(), "Sunset.jpg");
  EXPECT_EQ(sp.Region1HasPic, 0);
  EXPECT_FALSE(doc.picBoxClipBpath[s].isNull());
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

}  // namespace
