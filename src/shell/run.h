#pragma once

namespace shell {
// Runs the program: takes the one-copy lock of the program folder (a second copy returns 0
// at once), then creates the application, the main window and the event loop.
int RunQuillmoor(int argc, char** argv);
}  // namespace shell
