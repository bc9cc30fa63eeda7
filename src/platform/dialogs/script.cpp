/*
 * Keeps one process-wide queue of prepared dialog answers and a record of the dialogs that asked
 * for them. Tests push answers in the order the dialogs will appear, and each dialog takes the
 * front one. Nothing here locks, so pushing and taking belong on one thread.
 */
#include "platform/dialogs/script.h"

#include <deque>

namespace dialogs::script {
namespace {
struct State {
  bool on = false;
  std::deque<ScriptedAnswer> queue;
  std::vector<ShownDialog> shown;
  int misses = 0;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Enable(bool on) { S().on = on; }
bool Enabled() { return S().on; }
void Push(ScriptedAnswer answer) { S().queue.push_back(std::move(answer)); }
void PushPress(int button) { Push({ScriptedAnswer::Press, button, {}, 0, {}, {}}); }
void PushClose() { Push({ScriptedAnswer::Close, 0, {}, 0, {}, {}}); }
void PushFile(const QString& path, const QString& type) { Push({ScriptedAnswer::File, 0, path, 0, {}, type}); }
void PushColor(uint32_t color) { Push({ScriptedAnswer::Color, 0, {}, color, {}, {}}); }
void PushAct(std::function<void(QWidget*)> act) { Push({ScriptedAnswer::Act, 0, {}, 0, std::move(act), {}}); }

// The dialog is recorded before the queue is checked, so one that finds no answer still appears in
// Shown().
std::optional<ScriptedAnswer> Take(const ShownDialog& shown) {
  S().shown.push_back(shown);
  if (S().queue.empty()) {
    ++S().misses;
    return std::nullopt;
  }
  // Moved out first, because pop_front destroys the element.
  ScriptedAnswer a = std::move(S().queue.front());
  S().queue.pop_front();
  return a;
}

size_t Pending() { return S().queue.size(); }
int Misses() { return S().misses; }
const std::vector<ShownDialog>& Shown() { return S().shown; }
void Reset() {
  S().queue.clear();
  S().shown.clear();
  S().misses = 0;
}

}  // namespace dialogs::script
