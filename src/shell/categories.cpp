/*
 * Counts numbered marker files upward from 1 and stops at the first gap, so 1, 2 and 4 give 2.
 */
#include "shell/categories.h"

#include "form/window_state.h"
#include "platform/files/files.h"

namespace shell {

int CountGroups(const QString& folder, const QString& prefix) {
  int n = 0;
  while (n < form::kMaxGroups && files::FileExists(files::JoinPath(folder, prefix + QString::number(n + 1) + ".qmr")))
    ++n;
  return n;
}

}  // namespace shell
