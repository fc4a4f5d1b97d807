/*
 * Looks up menu labels by command id, which is the index into each table, and converts them with
 * sjis::SJ. Ids without a label give an empty string.
 */
#include "play/stage/stage_texts.h"

#include <array>

#include "platform/sjis.h"

namespace {

template <size_t N>
const std::string& NameIn(const std::array<const char*, N>& names, int32_t id) {
    // Static, as callers get a reference that must outlive the call; negative ids, ids past the
    // end and null entries share it.
    static const std::string none;
    if (id < 0 || static_cast<size_t>(id) >= N || !names[static_cast<size_t>(id)]) return none;
    return sjis::SJ(names[static_cast<size_t>(id)]);
}

constexpr std::array<const char*, 7> kPrepNames = {"はいち", "いちこうかん", "とりけす", "マップをみる",
                                                   "じょうけんをみる", "こうりゃくかいし", "ひきかえす"};
constexpr std::array<const char*, 5> kUnitNames = {nullptr, "たたかう", "たいき", "スキル", "もちもの"};
constexpr std::array<const char*, 4> kMapNames = {"サーチ", "じょうけんをみる", "もちもの", "ターンエンド"};

}  // namespace

const std::string& PrepMenuName(int32_t id) { return NameIn(kPrepNames, id); }
const std::string& UnitMenuName(int32_t id) { return NameIn(kUnitNames, id); }
const std::string& MapMenuName(int32_t id) { return NameIn(kMapNames, id); }
