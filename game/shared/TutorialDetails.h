#pragma once
// A tutorial record, one file each in the content folder "Tutorials". index_ is its order
// number; 0 marks the first one. The tutorials add the rest.
#include <cstdint>
#include <string>

#include "engine/content/RecordReader.h"

struct TutorialDetails {
    std::string name;
    std::int32_t index_ = 0;

    static TutorialDetails FromJson(engine::RecordReader& r) {
        TutorialDetails d;
        d.name = r.name();
        d.index_ = r.Get<std::int32_t>("index_", 0);
        return d;
    }
};
