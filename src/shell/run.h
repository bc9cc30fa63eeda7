#pragma once

namespace shell {
// Runs the program: creates the application, the main window and the event loop.
int RunQuillmoor(int argc, char** argv);
}  // namespace shell
