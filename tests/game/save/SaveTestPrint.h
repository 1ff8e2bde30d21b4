/*
 * Gives GoogleTest a PrintTo for the nested record types, so a failed comparison shows field
 * values instead of raw bytes; absent texts go through OrNone.
 */
#pragma once
// Readable failure messages for the save records in test expectations.
#include <ostream>

#include "game/save/SaveRecords.h"

namespace savetest {
// The pointer leads into `t`, so it is good only while `t` lives. A text that is present but empty
// prints as nothing, unlike an absent one.
inline const char* OrNone(const SaveRecords::Text& t) { return t ? t->c_str() : "(none)"; }
}  // namespace savetest

// These overloads stand outside `savetest` because GoogleTest finds them by argument-dependent
// lookup, which searches the namespace that encloses SaveRecords.
inline void PrintTo(const SaveRecords::SaveTileInfo& t, std::ostream* os) {
    *os << "{(" << t.tilePos.x << "," << t.tilePos.y << ") fa " << t.fa_I << " fl " << t.fl_I << " bu " << t.bu_I
        << " wa " << t.wa_A << "/" << t.wa_E << (t.locked ? " locked}" : "}");
}
// The bars split the p_ values, the w_ values and the counters.
inline void PrintTo(const SaveRecords::SavePlantInfo& p, std::ostream* os) {
    *os << "{" << savetest::OrNone(p.p_Name) << (p.plntd ? " planted" : "") << " G " << p.p_G << " T " << p.p_T
        << " S " << p.p_S << " | " << savetest::OrNone(p.w_Name) << " G " << p.w_G << " T " << p.w_T << " S " << p.w_S
        << " | regrowths " << p.regrowths << " produces " << p.produces << "}";
}
inline void PrintTo(const SaveRecords::SaveFertilizerInfo& f, std::ostream* os) {
    *os << "{(" << f.tilePos.x << "," << f.tilePos.y << ") " << f.type << " x" << f.fertilizerUseCount << "}";
}
// Flags appear only when set, so a plain building prints a shorter line.
inline void PrintTo(const SaveRecords::SaveBuildingInfo& b, std::ostream* os) {
    *os << "{(" << b.tilePos.x << "," << b.tilePos.y << ") " << savetest::OrNone(b.b_Name) << " kind "
        << b.specialBuildingType << " lvl " << b.special_Lvl << (b.isHung ? " hung" : "")
        << (b.special_tapWaitingForTree ? " waiting" : "") << " item " << savetest::OrNone(b.internalItemID) << "}";
}
// The four f_ values are printed without separators: 1, 0, 0, 1 reads "1001". The levels follow in
// the order of the code, split by slashes.
inline void PrintTo(const SaveRecords::SaveLittleGuyInfo& g, std::ostream* os) {
    *os << "{" << savetest::OrNone(g.guyName) << " type " << g.type << " at (" << g.pos.x << "," << g.pos.y << ") focus "
        << g.f_W << g.f_P << g.f_C << g.f_H << " levels " << g.lu_SpdUpLvl << "/" << g.lu_CryUpLvl << "/" << g.expVal
        << "/" << g.CurLvl << "/" << g.UsedLvl << "}";
}
inline void PrintTo(const SaveRecords::SaveInventoryInfo& i, std::ostream* os) {
    *os << "{" << savetest::OrNone(i.id) << " x" << i.amount << "}";
}
inline void PrintTo(const SaveRecords::SaveCarryItems& c, std::ostream* os) {
    *os << "{" << savetest::OrNone(c.id) << " at (" << c.pos.x << "," << c.pos.y << ")}";
}
