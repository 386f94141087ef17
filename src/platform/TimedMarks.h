#pragma once
// Timed marks for finding where a program's time goes: with the environment variable ZENTRI_MARKS
// naming a file, each Mark appends one line, "<what> <ms since the process was created>", to it.
// Without the variable a mark costs one test of a flag.
namespace platform {

void Mark(const char* what);

}  // namespace platform
