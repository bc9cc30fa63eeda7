#pragma once
// Sessions of the drawing layer. A session is opened with GdiplusStartup and closed with
// GdiplusShutdown; the layer itself needs no global set-up, but callers keep the session
// discipline (a token, start and stop), and tests can make start-up fail.
#include <cstdint>

namespace gdiplus {

// Status codes of the drawing layer's calls (0 is success).
enum Status : int32_t {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

using Token = uintptr_t;

// Opens a session; on success *token is non-zero. `version` must be 1.
Status GdiplusStartup(Token* token, uint32_t version = 1);
// Closes a session opened by GdiplusStartup; unknown tokens are ignored.
void GdiplusShutdown(Token token);
// Number of sessions open now.
int OpenSessions();

// Test hook: while set, GdiplusStartup fails with GenericError.
void SetStartupFailure(bool fail);

// Availability switch: while off the layer is "absent": the library "gdiplus.dll" does not
// load (so no probe finds "GdiplusStartup") and GdiplusStartup fails. Tests and fuzz targets
// turn it off so that the program's own codecs run.
void SetAvailable(bool available);
bool IsAvailable();

}  // namespace gdiplus
