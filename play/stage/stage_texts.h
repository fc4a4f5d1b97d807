#pragma once
// The names of the stage's menus by command id (CP932).

#include <cstdint>
#include <string>

// 0 "はいち" ... 6 "ひきかえす".
const std::string& PrepMenuName(int32_t id);
// 1 "たたかう" ... 4 "もちもの"; 0 is the special command, named by its page.
const std::string& UnitMenuName(int32_t id);
// 0 "サーチ" ... 3 "ターンエンド".
const std::string& MapMenuName(int32_t id);
