#pragma once
// A hat record, one file each in the content folder "Cosmetics". Only its name is read so far;
// the hats menu adds the rest.
#include <string>

#include "engine/content/RecordReader.h"

struct CosmeticData {
    std::string name;
    // The hat's name, the base of its translation key.
    std::string cosmeticName;

    static CosmeticData FromJson(engine::RecordReader& r) {
        CosmeticData d;
        d.name = r.name();
        d.cosmeticName = r.Get<std::string>("cosmeticName", std::string());
        return d;
    }
};
