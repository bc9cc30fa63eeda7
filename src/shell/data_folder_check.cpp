/*
 * Turns the state of the program's data folder into one message for the user, or into an empty
 * string when there is nothing to report.
 */
#include "shell/data_folder_check.h"

#include "platform/files/files.h"

namespace shell {

QString DataFolderProblem(const QString& programFolder, int translationItems) {
  const QString folder = files::JoinPath(programFolder, "\\ShapeData");
  const QString table = files::JoinPath(programFolder, "\\ShapeData\\Language Trans.txt");
  QString what;
  // The tests run from the outermost cause inwards: a missing folder also means a missing table
  // and no items, so just the first cause found is named.
  if (!files::FolderExists(folder)) what = "The data folder \"ShapeData\" is missing from " + programFolder + ".";
  else if (!files::FileExists(table)) what = "The translation table \"ShapeData/Language Trans.txt\" is missing from " + programFolder + ".";
  else if (translationItems <= 0) what = "The translation table " + table + " is damaged: it holds no phrase that can be read.";
  else return {};
  return what +
         "\r\nQuillmoor needs its data in the program folder: without it captions stay blank and shapes and templates "
         "are missing. Install the data folder beside the program, or start Quillmoor with QUILLMOOR_HOME set to a "
         "folder that holds it.";
}

}  // namespace shell
