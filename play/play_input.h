#pragma once
// Test hooks of the game's input and output: the test harness runs a hook
// before every poll of pad 0 (the frame and every event command poll), so a
// script can press keys keyed to the game's own state, and a trace sink
// receives one line for every sound effect and music request.

#include <functional>
#include <string>

void PollPad0();
void SetPollHook(std::function<void()> hook);

// One line to the harness's trace, when one is installed.
void PlayTrace(const std::string& line);
void SetPlayTraceSink(std::function<void(const std::string&)> sink);
bool PlayTraceOn();
