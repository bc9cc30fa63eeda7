// A template click as the user waits for it: the real main window on the offscreen platform
// (one 1920 x 1080 screen), the default data folder built into a fresh program folder, the
// Templates button pressed, then every template of every category clicked in turn with a
// real mouse click. Each wait runs from the click until the display has painted the new
// picture. The templates are clicked round after round, never the same one twice running,
// so every click finds the picture of another template on the canvas.
//
// Checked on every click: the window composed something, its picture equals a composition
// of the same document made afresh (nothing kept from earlier redraws), the display shows
// the view of it, and each template gives the same picture in every round.
#include <QApplication>
#include <QElapsedTimer>
#include <QHashFunctions>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "canvas/compositor.h"
#include "databuilder/builder.h"
#include "platform/settings/settings.h"
#include "shell/frm_qmr_main.h"
#include "shell/manifest.h"

namespace fs = std::filesystem;

namespace {

constexpr double kGoalMs = 300;
constexpr int kRounds = 3;

// The moment the display last finished painting.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(const QElapsedTimer& clock) : clock_(clock) {}
  qint64 paintedAt = -1;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) pending_ = true;
    return false;
  }
  // Called once the event loop has returned: the paint and its flush are done by then.
  void AfterEvents() {
    if (pending_) paintedAt = clock_.nsecsElapsed(), pending_ = false;
  }

 private:
  const QElapsedTimer& clock_;
  bool pending_ = false;
};

struct Window {
  fs::path root;
  std::unique_ptr<shell::frmQMRMain> w;
  QElapsedTimer clock;
  std::unique_ptr<PaintWatch> watch;
  std::vector<std::pair<int, int>> templates;  // (category, icon)
  std::map<std::pair<int, int>, size_t> pictures;  // a hash of the picture each template gave first
  std::string error;

  bool Start() {
    if (!QTest::qWaitForWindowExposed(w.get())) return Fail("the window was never shown");
    QTest::mouseClick(w->cmdMain[3], Qt::LeftButton);  // Templates
    QCoreApplication::processEvents();
    for (int cat = 0; cat < w->cmbCategories[1]->ListCount(); ++cat) {
      Category(cat);
      for (int i = 0; i < w->Templates->LstTemplateBox->ListCount(); ++i) templates.emplace_back(cat, i);
    }
    if (templates.size() < 2) return Fail("fewer than two templates in the data folder");
    return true;
  }
  void Category(int cat) {
    if (w->cmbCategories[1]->ListIndex() != cat) w->cmbCategories[1]->SetListIndex(cat);
    QCoreApplication::processEvents();
  }
  bool Fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }

  // Clicks the template's icon and waits until the display has painted; the wait in seconds.
  double Click(int cat, int icon) {
    auto* target = w->imgTemplate[icon];
    watch->paintedAt = -1;
    const qint64 start = clock.nsecsElapsed();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    while (watch->paintedAt < 0 && clock.nsecsElapsed() - start < 5'000'000'000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      watch->AfterEvents();
    }
    if (watch->paintedAt < 0) return Fail("the display did not paint after a click"), 0;
    const double wait = (watch->paintedAt - start) / 1e9;
    Check(cat, icon);
    return wait;
  }

  void Check(int cat, int icon) {
    const QImage& picture = w->picActual->Image();
    if (w->W.TemplateMode != 1 || w->Doc->SpriteCount < 1 || picture == w->PicOriginal->Image())
      return void(Fail("a template click composed nothing"));
    canvas::ComposeEnvironment env = w->Canvas->Environment();
    env.Cache = nullptr;
    canvas::Surfaces fresh;
    fresh.PicOriginal = w->PicOriginal->Image();
    fresh.pictemplateclick = w->pictemplateclick->Image();
    canvas::ComposePicture(*w->Doc, fresh, env);
    if (fresh.picActual != picture) Fail("the window's picture differs from a fresh composition");
    if (w->picDisplay->Image() != w->Canvas->Session().Display()) Fail("the display does not show the view");
    const size_t hash = qHashBits(picture.constBits(), static_cast<size_t>(picture.sizeInBytes()));
    const auto [it, first] = pictures.emplace(std::pair{cat, icon}, hash);
    if (!first && it->second != hash) Fail("a template gave another picture in a later round");
  }
};

Window* g_window = nullptr;

void BM_TemplateClick(benchmark::State& state) {
  Window& win = *g_window;
  size_t next = 0;
  double slowest = 0;
  for (auto _ : state) {
    const auto [cat, icon] = win.templates[next];
    next = (next + 1) % win.templates.size();
    win.Category(cat);
    const double wait = win.Click(cat, icon);
    slowest = std::max(slowest, wait);
    state.SetIterationTime(wait);
    if (!win.error.empty()) {
      state.SkipWithError(win.error.c_str());
      break;
    }
  }
  state.counters["slowest_ms"] = slowest * 1e3;
  state.counters["templates"] = static_cast<double>(win.templates.size());
}

class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) failed_ = true;
      if (r.run_type != Run::RT_Iteration) continue;
      mean_ = r.GetAdjustedRealTime();
      if (auto it = r.counters.find("slowest_ms"); it != r.counters.end()) slowest_ = std::max(slowest_, it->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (failed_) return;
    std::printf("template click until shown: mean %.0f ms, slowest %.0f ms (aim: at most %.0f ms)\n", mean_, slowest_,
                kGoalMs);
  }
  bool failed_ = false;

 private:
  double mean_ = 0, slowest_ = 0;
};

// A program folder of its own with the default data, and the offscreen screen.
fs::path PrepareFolder() {
  std::string pattern = (fs::temp_directory_path() / "qm-click-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const fs::path root = pattern;
  fs::create_directories(root / "home");
  fs::create_directories(root / "config");
  setenv("QUILLMOOR_HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  std::ofstream(root / "screen.json") << R"({ "screens": [ { "name": "s0", "x": 0, "y": 0, "width": 1920,)"
                                         R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + (root / "screen.json").string()).c_str(), 1);
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  Window win;
  win.root = PrepareFolder();
  int status = 1;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::kAppName);
    benchmark::Initialize(&argc, argv);
    const auto built = databuilder::Build({QM_DATA_SRC, win.root / "home", false});
    if (!built.ok) {
      std::fprintf(stderr, "the data folder could not be built: %s\n", built.error.c_str());
    } else {
      settings::SaveSetting(shell::kAppName, "Base", "QMR Is Here", "yes");  // no first-run language question
      shell::WriteManifestFile(shell::ManifestPath());
      win.clock.start();
      win.watch = std::make_unique<PaintWatch>(win.clock);
      win.w = std::make_unique<shell::frmQMRMain>();
      if (win.w->Load()) {
        win.w->showMaximized();
        win.w->picDisplay->installEventFilter(win.watch.get());
        if (win.Start()) {
          g_window = &win;
          benchmark::RegisterBenchmark("BM_TemplateClick", BM_TemplateClick)
              ->UseManualTime()
              ->Unit(benchmark::kMillisecond)
              ->Iterations(static_cast<int64_t>(win.templates.size()) * kRounds);
          GoalReporter reporter;
          benchmark::RunSpecifiedBenchmarks(&reporter);
          status = reporter.failed_ ? 1 : 0;
        }
      }
      if (!win.error.empty()) std::fprintf(stderr, "%s\n", win.error.c_str());
      win.w.reset();
    }
  }
  std::error_code ec;
  fs::remove_all(win.root, ec);
  return status;
}
