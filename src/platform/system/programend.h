#pragma once

#include <functional>

// Ends the program at once with the given exit status. Tests replace the ending to observe
// it without ending the test process.
namespace programend {

void end(int exitCode = 0);

using Handler = std::function<void(int exitCode)>;
// Sets the ending; an empty handler restores the default (leave the event loop with the code).
void setHandler(Handler handler);

} // namespace programend
