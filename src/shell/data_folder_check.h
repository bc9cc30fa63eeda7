#pragma once
// What the start-up tells a user whose program folder lacks its data: without the
// "ShapeData" folder or its translation table every caption is blank, so the window says
// once, in English (there is no table to translate it with), what is missing.
#include <QString>

namespace shell {

// The message for a program folder whose "ShapeData" folder or "Language Trans.txt" is
// missing, or whose table gave no item (translationItems is what the loader stored);
// empty when nothing is amiss.
QString DataFolderProblem(const QString& programFolder, int translationItems);

}  // namespace shell
