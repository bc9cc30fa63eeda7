#pragma once
// Shape groups and template categories in the data folder.
#include <QString>

namespace shell {

// Number of consecutive groups 1, 2, ... whose marker file `<folder>/<prefix><n>.qmr`
// exists, at most 51. The names are tested one by one (letter case counts), so group 10
// and above are found whatever order a folder listing would give.
int CountGroups(const QString& folder, const QString& prefix);

}  // namespace shell
