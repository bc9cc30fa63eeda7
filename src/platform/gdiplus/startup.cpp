/*
 * Hands out session tokens and keeps the open ones in a set, so closing an unknown or already
 * closed token changes nothing.
 */
#include "platform/gdiplus/startup.h"

#include <set>

#include "platform/dynlib/dynlib.h"

namespace gdiplus {
namespace {
std::set<Token>& Sessions() {
  static std::set<Token> sessions;
  return sessions;
}
// Raised before use, so the first token is 0x1001 and none is ever 0x1000; a start that fails uses
// no number up.
Token g_next = 0x1000;
bool g_fail = false;
}  // namespace

Status GdiplusStartup(Token* token, uint32_t version) {
  if (!token) return InvalidParameter;
  *token = 0;
  if (version != 1) return UnsupportedGdiplusVersion;
  if (g_fail) return GenericError;
  if (!IsAvailable()) return FileNotFound;
  *token = ++g_next;
  Sessions().insert(*token);
  return Ok;
}

void GdiplusShutdown(Token token) { Sessions().erase(token); }

int OpenSessions() { return static_cast<int>(Sessions().size()); }

void SetStartupFailure(bool fail) { g_fail = fail; }

void SetAvailable(bool available) { dynlib::SetHidden(dynlib::kGdiplusName, !available); }

bool IsAvailable() { return !dynlib::IsHidden(dynlib::kGdiplusName); }

}  // namespace gdiplus
