#pragma once
// A placed beehive on the machine farm, its bees kept home so only the test adds pollen, with
// its stored pollen and filling frames read back.
#include "game/production/Bee.h"
#include "game/production/Beehive.h"
#include "tests/game/production/MachineFarm.h"

struct HiveFarm : MachineFarm {
    Beehive& hive;
    explicit HiveFarm(int x = 2, int y = 3) : MachineFarm(5000), hive(Put<Beehive>("Beehive", x, y)) {
        for (const auto& b : hive.bees) b->object().SetActive(false);
    }
    int Pollen(PollenType t) {
        for (const Beehive::Pollen& p : hive.pollenTypes)
            if (p.type == static_cast<int>(t)) return p.pollenCount;
        return -1;
    }
    int Filling() {
        int n = 0;
        for (const auto& f : hive.CurrentFrames()) n += f.currentlyInUse ? 1 : 0;
        return n;
    }
};
