#pragma once
// Every bitmap of the sample game: the files of the surface table and the
// battle backgrounds, each with its painter.

#include <vector>

#include "tools/gamedata/sample/indexed_image.h"

namespace sample {

struct SheetFile {
    const char* gamePath;  // UTF-8 with '\' separators; written in CP932
    IndexedImage (*paint)();
    bool keyed;  // drawn with the colour key, so index 0 may appear
};

const std::vector<SheetFile>& SampleSheets();

}  // namespace sample
