#pragma once
// Friend.dat and Enemy.dat of the sample game, in the order of
// record_numbers.h.
//
// Units are checked against the class, item and skill tables when they are
// written, so these are built and written once the sample's tables are the
// global ones. A record holds what the authoring side sets (class, level,
// flags, equipment, skills to learn, battle AI); its stats are rolled when
// the unit joins, is listed for hire or is placed on a stage.

#include "data/enemy_unit.h"
#include "data/friend_unit.h"

namespace sample {

CheckedVector<FriendUnit> SampleFriends();
CheckedVector<EnemyUnit> SampleEnemies();

}  // namespace sample
