#pragma once

#include "record/step.h"

#include <QByteArray>

#include <functional>
#include <vector>

// Work on a network share, done in a process of its own. A share whose server stops answering
// holds whoever waits for it in the kernel, where no signal reaches, and a process cannot end
// while one of its threads is held there: the program would outlive its end, and a logout
// would wait for it. With the work apart, the program ends all the same; the process apart
// goes on when the share answers again, or ends with it.
namespace record::apart {

// Runs work in a child process and gives back what it returned. The child keeps the standard
// descriptors and those in keep, closes every other one (a lock or a socket of the program
// must not live on in it), and ends when work does. Fails when no child could be made, or it
// ended without an answer. Waits as long as the child takes.
Result<QByteArray> run(const std::function<QByteArray()> &work, const std::vector<int> &keep);

} // namespace record::apart
