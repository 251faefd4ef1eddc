#pragma once

#include "record/accommodation.h"

#include <memory>

namespace commandline { struct CommandLine; }
namespace record {
class Recorder;
struct ConfigPaths;
} // namespace record

// Tells the form registry how to build every window of the program, by name. With a recorder,
// every exercise window reports its finished drills to it. Every drill runs at `pace`.
void registerForms(record::Recorder *recorder = nullptr, const record::Pace &pace = record::Pace());

// registerForms() with the teacher's record wired in when the command line or the settings
// name a folder for it, and the pace that the school's file or the options give this child;
// returns the recorder, or nullptr. main() and the tests start the program through here.
std::unique_ptr<record::Recorder> registerFormsFor(const commandline::CommandLine &commandLine,
                                                   const record::ConfigPaths &paths);
