#pragma once

#include <memory>

namespace commandline { struct CommandLine; }
namespace record {
class Recorder;
struct ConfigPaths;
} // namespace record

// Tells the form registry how to build every window of the program, by name. With a recorder,
// every exercise window reports its finished drills to it.
void registerForms(record::Recorder *recorder = nullptr);

// registerForms() with the teacher's record wired in when the command line or the settings
// found through paths name a folder for it; returns the recorder, or nullptr. main() and the
// tests start the program through here.
std::unique_ptr<record::Recorder> registerFormsFor(const commandline::CommandLine &commandLine,
                                                   const record::ConfigPaths &paths);
