/*
 * Drives the toolkit's controls, forms and screen helpers on a fixed 1920 x 1080 test screen.
 * Control tests change values in code or send mouse events and count the signals that follow. Form
 * tests use a subclass that logs its load and unload handlers, so the order of calls can be
 * compared as a list, under both a scripted and a real modal loop. The scripted answers are shared
 * state, so the test that uses them resets them before and after.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "platform/dialogs/script.h"
#include "platform/toolkit/control_array.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/screen.h"
#include "support/test_env.h"

using namespace toolkit;

TEST(Screen, FixedTestScreenGivesFifteenTwipsPerPixel) {
  EXPECT_EQ(TwipsPerPixelX(), 15);
  EXPECT_EQ(TwipsPerPixelY(), 15);
  EXPECT_EQ(ScreenRect(), QRect(0, 0, 1920, 1080));
  EXPECT_EQ(ScreenWidthTwips(), 28800);
  EXPECT_EQ(ScreenHeightTwips(), 16200);
}

TEST(Controls, SettingValuesInCodeRaisesClick) {
  QWidget parent;
  OptionButton a(&parent), b(&parent);
  CheckBox check(&parent);
  ComboBox combo(&parent);
  ListBox list(&parent);
  QSignalSpy sa(&a, &OptionButton::Click), sc(&check, &CheckBox::Click), so(&combo, &ComboBox::Click),
      sl(&list, &ListBox::Click);
  a.SetValue(true);
  a.SetValue(true);  // already set: no second Click
  EXPECT_EQ(sa.count(), 1);
  b.SetValue(true);
  EXPECT_FALSE(a.Value());  // option buttons of one container exclude each other
  check.SetValue(1);
  check.SetValue(1);
  check.SetValue(0);
  // Going to 1 and back to 0 raises two Clicks; the repeated 1 changes nothing and raises none.
  EXPECT_EQ(sc.count(), 2);
  combo.AddItem("x");
  combo.AddItem("y");
  EXPECT_EQ(combo.ListIndex(), -1);  // filling a list selects nothing
  combo.SetListIndex(1);
  combo.SetListIndex(-1);  // no selection: no Click
  combo.SetListIndex(9);   // out of range: ignored
  EXPECT_EQ(so.count(), 1);
  EXPECT_EQ(combo.ListIndex(), -1);
  list.AddItem("p");
  list.SetListIndex(0);
  EXPECT_EQ(sl.count(), 1);
}

TEST(Controls, SortedListsKeepTextOrderIgnoringCase) {
  QWidget parent;
  ListBox list(&parent, true);
  for (const char* s : {"Verdana", "arial", "DejaVu Sans", "Arial Black", "courier"}) list.AddItem(s);
  QStringList got;
  for (int i = 0; i < list.ListCount(); ++i) got << list.List(i);
  // Plain character-code order would put the capitalised names before "arial"; ignoring case,
  // "arial" leads because it is a prefix of "Arial Black".
  EXPECT_EQ(got, (QStringList{"arial", "Arial Black", "courier", "DejaVu Sans", "Verdana"}));
  ComboBox combo(&parent, true);
  combo.AddItem("b");
  combo.AddItem("A");
  EXPECT_EQ(combo.List(0), "A");
}

TEST(Controls, PictureBoxKeepsItsImageAndErasesToItsBackColor) {
  PictureBox box;
  box.SetSize(40, 30);
  // Back colours hold red in the lowest byte, image pixels hold blue there: 0xAEFFFF is red FF,
  // green FF, blue AE, which reads back as 0xFFFFFFAE.
  box.SetBackColor(0xAEFFFF);
  EXPECT_EQ(box.Image().size(), QSize(40, 30));
  EXPECT_EQ(box.Image().pixel(39, 29), 0xFFFFFFAEu);
  box.Image().setPixel(1, 1, 0xFF102030u);
  box.SetSize(60, 30);  // grows: old content kept, new area in the back colour
  EXPECT_EQ(box.Image().pixel(1, 1), 0xFF102030u);
  EXPECT_EQ(box.Image().pixel(59, 0), 0xFFFFFFAEu);
  // Setting the back colour erases the whole image, so the pixel drawn at (1, 1) is lost and reads
  // as opaque red.
  box.SetBackColor(0x0000FF);
  EXPECT_EQ(box.Image().pixel(1, 1), 0xFFFF0000u);

  // Placed while hidden, as the layout places a panel's boxes: what is drawn then is the
  // box's whole picture, and stays when the box is shown.
  QWidget parent;
  parent.show();
  auto* hidden = new PictureBox(&parent);
  hidden->hide();
  hidden->setGeometry(0, 0, 50, 40);
  hidden->Cls();
  hidden->Image().setPixel(45, 35, 0xFF102030u);
  EXPECT_EQ(hidden->Image().size(), QSize(50, 40));
  hidden->show();
  // Lets the pending show and resize events arrive first; an image recreated or erased by them
  // would lose the pixel.
  QCoreApplication::processEvents();
  EXPECT_EQ(hidden->Image().pixel(45, 35), 0xFF102030u);
}

TEST(Controls, RealClickOnAButtonAndAPictureBox) {
  QWidget parent;
  parent.resize(200, 100);
  CommandButton button(&parent, "Save");
  button.setGeometry(0, 0, 80, 30);
  PictureBox box(&parent);
  box.setGeometry(100, 0, 50, 50);
  parent.show();
  QSignalSpy sb(&button, &CommandButton::Click), sd(&box, &PictureBox::MouseDown);
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mousePress(&box, Qt::RightButton, Qt::ShiftModifier, QPoint(7, 9));
  EXPECT_EQ(sb.count(), 1);
  ASSERT_EQ(sd.count(), 1);
  // Signal arguments 0, 2 and 3 are the button and the x and y position within the box.
  EXPECT_EQ(sd[0][0].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(sd[0][2].toInt(), 7);
  EXPECT_EQ(sd[0][3].toInt(), 9);
  button.Press();
  EXPECT_EQ(sb.count(), 2);
}

TEST(Controls, FileListBoxListsTheFolderInNameOrder) {
  const auto dir = qmtest::MakeTempDir("filelist");
  for (const char* n : {"Sprite Group 2.qmr", "Sprite Group 10.qmr", "Sprite Group 1.qmr", "a.txt"})
    std::ofstream(dir / n) << "x";
  FileListBox box;
  box.SetPattern("*.qmr");
  box.SetPath(QString::fromStdString(dir.string()));
  ASSERT_EQ(box.ListCount(), 3);
  // "1." comes before "10" because '.' has a lower character code than '0'.
  EXPECT_EQ(box.List(0), "Sprite Group 1.qmr");
  EXPECT_EQ(box.List(1), "Sprite Group 10.qmr");  // text order: why groups are probed by name
}

TEST(Controls, TagsAndControlArrays) {
  QWidget parent;
  ControlArray<Label> labels;
  labels.Load(0, new Label(&parent));
  labels.Load(40, new Label(&parent));
  SetTag(labels[40], "0");
  EXPECT_EQ(Tag(labels[40]), "0");
  EXPECT_EQ(Tag(labels[0]), "");
  EXPECT_EQ(labels.Count(), 2);
  // The indices are sparse: two labels are loaded but the upper bound is 40, and an index in the
  // gap gives null.
  EXPECT_EQ(labels.UBound(), 40);
  EXPECT_EQ(labels.Get(3), nullptr);
  EXPECT_EQ(labels.Indices(), (std::vector<int>{0, 40}));
}

namespace {
// Form that logs its handlers in call order. With refuse set it cancels an unload, with
// unloadInLoad it unloads from inside Form_Load, and a button press of whatever index unloads it.
class Probe : public Form {
 public:
  std::vector<std::string> events;
  bool refuse = false;
  bool unloadInLoad = false;
  void PressButton(int index) override {
    events.push_back("press " + std::to_string(index));
    Unload();
  }
 protected:
  void Form_Load() override {
    events.push_back("load");
    if (unloadInLoad) Unload();
  }
  void Form_Unload(bool& cancel) override {
    events.push_back("unload");
    cancel = refuse;
  }
};
}  // namespace

TEST(Forms, LoadOnceAndUnloadWithCancel) {
  Probe f;
  EXPECT_TRUE(f.Load());
  EXPECT_TRUE(f.Load());
  f.refuse = true;
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(f.IsLoaded());
  f.refuse = false;
  f.show();
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.IsLoaded());
  // The second Load runs no handler. The refused Unload still logs its "unload", and close() goes
  // through the same handler, which gives the second one.
  EXPECT_EQ(f.events, (std::vector<std::string>{"load", "unload", "unload"}));
}

TEST(Forms, AFormThatUnloadsDuringLoadReportsIt) {
  Probe f;
  f.unloadInLoad = true;
  EXPECT_FALSE(f.Load());
  EXPECT_FALSE(f.IsLoaded());
}

TEST(Forms, ScriptedModalTakesAnswersUntilUnloaded) {
  dialogs::script::Reset();
  dialogs::script::Enable(true);
  Probe f;
  f.refuse = true;
  // Answers are taken in the order pushed: the close is refused and the form stays modal, the act
  // lifts the refusal, and the press then unloads it. In another order the log below would differ.
  dialogs::script::PushClose();   // refused
  dialogs::script::PushAct([&](QWidget*) { f.refuse = false; });
  dialogs::script::PushPress(2);  // the form's button 2 unloads it
  f.ShowModal();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.events, (std::vector<std::string>{"load", "unload", "press 2", "unload"}));
  EXPECT_EQ(dialogs::script::Pending(), 0u);
  dialogs::script::Enable(false);
  dialogs::script::Reset();
}

TEST(Forms, RealModalLoopEndsWhenTheFormUnloads) {
  Probe f;
  // Queued before ShowModal blocks, the timer fires once the modal loop runs, when the form is
  // already the active modal widget.
  QTimer::singleShot(0, [] {
    auto* modal = dynamic_cast<Probe*>(QApplication::activeModalWidget());
    ASSERT_NE(modal, nullptr);
    modal->close();
  });
  f.ShowModal();
  EXPECT_FALSE(f.IsLoaded());
}

// Across, the form is centred on the full width: (28800 - 4800) / 2 = 12000. Down, it is centred
// in the top 95 % of the height: (15390 - 3000) / 2 = 6195. A height of 16000 exceeds 15390, so
// the top is held at 0, while a too wide form may start left of the screen.
TEST(Screen, CenterFormRule) {
  // Twips of a 1920 x 1080 screen at 15 twips per pixel.
  EXPECT_EQ(CenterFormPosition(28800, 16200, 4800, 3000), QPoint(12000, 6195));
  EXPECT_EQ(CenterFormPosition(28800, 16200, 4800, 16000), QPoint(12000, 0));   // taller than 95 %: top edge
  EXPECT_EQ(CenterFormPosition(28800, 16200, 30000, 3000), QPoint(-600, 6195));  // wider: not clamped
  QWidget form;
  form.resize(400, 300);
  CenterForm(form);
  EXPECT_EQ(form.pos().x(), (1920 - form.frameGeometry().width()) / 2);
}

TEST(Screen, NoTaskbarOnTheTestScreen) { EXPECT_EQ(GetTaskbarHeight(), 0); }
