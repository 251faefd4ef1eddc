#pragma once

namespace record { class Recorder; }

// Tells the form registry how to build every window of the program, by name. With a recorder,
// every exercise window reports its finished drills to it.
void registerForms(record::Recorder *recorder = nullptr);
