#pragma once
// The display report of the report log: the display mode, and per back end
// what the drawing layer runs on. There is no video-memory figure on this
// platform (0.000 is written); the device block describes the soft device
// and the display it presents to. The usage grid is not written: no query
// behind it exists here.

#include <cstdint>

bool WriteDisplayReport(int32_t formatGrid);
