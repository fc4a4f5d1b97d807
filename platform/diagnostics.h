#pragma once
// Platform code cannot write the game's logs (they live above it), so it
// reports noteworthy events (a refused path, a missing SoundFont) through a
// sink that the log module installs.

#include <functional>
#include <string_view>

namespace platform {

// The sink receives one line of CP932 text without a line end.
void SetDiagnosticSink(std::function<void(std::string_view)> sink);
void ReportDiagnostic(std::string_view line);

}  // namespace platform
