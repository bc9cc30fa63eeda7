/*
 * Holds the shared state in one object built on first use, and looks up phrases through its
 * language offset.
 */
#include "common/program_state.h"

namespace common {

ProgramState& Program() {
  static ProgramState state;
  return state;
}

// Assigns into the same object, so references from Program() stay valid.
void ResetProgram() { Program() = ProgramState{}; }

int LanguageBase() {
  bool ok = false;
  const int base = Program().LanguageOffset.trimmed().toInt(&ok);
  return ok ? base : 0;
}

QString Phrase(int phrase) {
  const int index = LanguageBase() + phrase;
  if (index < 0 || index >= kTextTableSize) return {};
  return Program().TextTable[index];
}

}  // namespace common
