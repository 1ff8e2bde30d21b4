#pragma once
// The emotion table of the farm: for each emotion a worker can show, its bubble picture and the
// number of its emotion state in the workers' animator. The scene lists the entries; scene start
// turns the list into the lookup the workers use.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/workers/Emotions.h"

class ReactionManager : public engine::Component {
public:
    // One scene entry.
    struct EmotionalReaction {
        int emotionAnimNumber = 0;
        engine::SpritePtr linkedSprite;
        Emotions linkedEmotion = Emotions::Neutral;
    };
    // What a worker needs to show one emotion.
    struct EmotionData {
        engine::SpritePtr spriteRef;
        int emotionAnimNumber = 0;
    };

    // Set at scene start.
    static engine::Ref<ReactionManager> instance;

    std::vector<EmotionalReaction> reactionsList;
    std::map<Emotions, EmotionData> emotionHolder;

    ReactionManager() = default;
    ReactionManager(const ReactionManager&) = default;

    // Stores the instance and builds emotionHolder from reactionsList; a second entry for one
    // emotion is logged as an error and the first kept.
    void OnSceneStart() override;
    // The emotion's entry, or nullptr.
    const EmotionData* Find(Emotions emotion) const;
};
