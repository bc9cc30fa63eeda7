// Creates the application and hands over to the shell; nothing else lives here.
#include "shell/run.h"

int main(int argc, char** argv) { return shell::RunQuillmoor(argc, argv); }
