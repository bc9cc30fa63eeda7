#pragma once
// A main form with a document, the canvas link and the panels, as the window wires them,
// on a 200 x 200 white picture with one rectangle object: region 1 is path 1 (the whole
// object), region 2 path 2 (its inner half). Messages are recorded, redraws counted.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/doc_builder.h"
#include "canvas/window_link.h"
#include "common/program_state.h"
#include "form/main_form.h"
#include "panels/panels_services.h"
#include "platform/dialogs/script.h"

namespace paneltest {

struct Message {
  int16_t id, buttons, icon;
  friend bool operator==(const Message&, const Message&) = default;
};

class PanelTest : public ::testing::Test {
 protected:
  form::MainForm w;
  std::unique_ptr<canvas::Document> doc = canvas::Document::Create();
  canvas::CanvasWindowLink link{w, *doc};
  panels::PanelServices panels{w};
  std::vector<Message> messages;
  int redraws = 0;
  int s = 0;

  void SetUp() override {
    common::ResetProgram();
    dialogs::script::Reset();
    dialogs::script::Enable(true);
    panels::PanelNeighbours n;
    n.Doc = doc.get();
    n.Canvas = &link;
    n.ShowMessage = [this](int16_t id, int16_t buttons, int16_t icon) {
      messages.push_back({id, buttons, icon});
      return int16_t{2};
    };
    panels.Attach(n);
    panels.ConnectControls();
    link.DrawPickMap = [this] { ++redraws; };
    // The lists as start-up fills them.
    for (int v = 0; v <= 192; v += 2) w.cmbBorderwidth->AddItem(QString::number(v));
    for (int t = 0; t <= 2; ++t)
      for (int v = 0; v <= 100; v += 10) w.cmbTransparency[t]->AddItem(QString::number(v));
    w.PicOriginal->SetPicture(canvastest::Plain(200, 200));
    w.picActual->SetPicture(canvastest::Plain(200, 200));
    w.W.NoViewRefresh = true;

    canvastest::SpriteBuilder b(*doc, {50, 50, 100, 100});
    b.Path(1, true, canvastest::kRedOle);
    b.Box(1, records::CurveRectangle, 50, 50, 100, 100);
    b.Path(2, true, canvastest::kGreenOle);
    b.Box(2, records::CurveRectangle, 75, 75, 50, 50);
    s = b.Slot();
    Sp().Kind = records::SpriteRegion2Picture;
    Sp().Region1Path = 1;
    Sp().Region2Path = 2;
    Sp().Center = {100, 100};
    common::Program().NothingToSave = true;
  }
  void TearDown() override {
    dialogs::script::Enable(false);
    dialogs::script::Reset();
    common::ResetProgram();
  }

  canvas::SpriteRecord& Sp() { return doc->Sprites[s]; }
  records::PathRecord& Path(int p) { return doc->PathTable[s][p]; }
  void Select() { doc->CurSprite = static_cast<int16_t>(s); }
  bool Shown(const QWidget* c) const { return c->isVisibleTo(&w); }
  QRgb Pixel(int x, int y) const { return w.picActual->Image().pixel(x, y) & 0xFFFFFF; }
  // Opens a region's fill (or border) panel the way the user does: the region button.
  void OpenRegion1() {
    Select();
    w.cmdShape[2]->Press();
  }
};

}  // namespace paneltest
