#pragma once
// The GUI as the run harness dumps it: its lists with their widgets, and the
// focus. Returns one JSON value (an object) for the dump's "gui" key.
#include <string>

class TTideGUI;

std::string DumpGUIJson(const TTideGUI& gui);
