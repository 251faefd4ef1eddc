#pragma once

// Tells the form registry how to build every window of the program, by name.
void registerForms();
