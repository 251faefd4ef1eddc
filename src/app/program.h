#pragma once

#include "app/flow.h"
#include "platform/windows/formregistry.h"
#include "school/accommodation.h"

#include <memory>

namespace commandline { struct CommandLine; }
namespace record {
class Recorder;
} // namespace record
namespace school { struct ConfigPaths; }

// What the command line and the configuration found through `paths` make of this run: the
// teacher's record when the school, the user or an option names a folder for it, and the pace
// of the drills, which only the school's own file may lengthen.
struct RunSettings
{
    std::unique_ptr<record::Recorder> recorder;
    school::Pace pace;
};
RunSettings settingsFor(const commandline::CommandLine &commandLine, const school::ConfigPaths &paths);

// The program's state in one place: the registry of its windows and the flow between them,
// made once at start (by main(), or by a test) and handed to whatever needs them. Every
// window's factory is registered on construction; the windows go with the program.
class Program
{
public:
    // With a recorder, every exercise window reports its finished drills to it. Every drill
    // runs at `pace`.
    explicit Program(record::Recorder *recorder = nullptr, const school::Pace &pace = school::Pace());
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    FormRegistry &registry() { return m_registry; }
    Flow &flow() { return m_flow; }

private:
    FormRegistry m_registry;
    Flow m_flow{m_registry};
};
