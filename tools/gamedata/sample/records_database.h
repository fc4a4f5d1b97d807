#pragma once
// The sample game's database tables: lands, skills, items and classes, in
// the order of record_numbers.h.
//
// Each record is built whole, with the lists its writer checks against
// System.dat already at their sizes, so nothing of the global context is
// read here; the writers then find nothing to repair.

#include "data/class_data.h"
#include "data/item_data.h"
#include "data/land_data.h"
#include "data/skill_data.h"

namespace sample {

CheckedVector<LandData> SampleLands();
CheckedVector<SkillData> SampleSkills();
CheckedVector<ItemData> SampleItems();
CheckedVector<ClassData> SampleClasses();

}  // namespace sample
