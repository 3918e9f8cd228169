// The example project beside the program, built with Ostrel's own model and written by
// its own writer.
#pragma once

#include <QString>

class win_main;

// Writes the project to the path; false after the writer's message.
bool write_example_project(win_main* window, const QString& path);
