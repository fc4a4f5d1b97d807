#pragma once
// The numbered files of a name: "<name>_DDD", three digits, as stage files
// are stored ("Stage01.stg_003"). The folder is listed once; every entry
// named like that, the name's letters matched without regard to case, is a
// candidate, highest number first. The plain name is never one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The number of an entry named base + "_DDD" (ASCII letters of both compared
// case-folded, other bytes exactly), or -1. Both are CP932.
int32_t NumberedSuffix(std::string_view entry, std::string_view base);

// The game paths (CP932) of the numbered files of gamePath that exist in its
// folder, from the highest number down; entries of one number in name order.
// A path the resolver refuses has none.
std::vector<std::string> ListNumberedFiles(std::string_view gamePath);
