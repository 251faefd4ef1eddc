#pragma once

// The whole program, as main() runs it: the command line, the display, the windows or the
// teacher's overview. Returns the exit status.
namespace application {

int run(int argc, char *argv[]);

} // namespace application
