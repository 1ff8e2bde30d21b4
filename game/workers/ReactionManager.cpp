/*
 * Turns the scene's reaction list into a map keyed by emotion, which Find searches, so lookups
 * depend on scene start having run.
 */
#include "game/workers/ReactionManager.h"

#include "engine/core/Log.h"

engine::Ref<ReactionManager> ReactionManager::instance;

void ReactionManager::OnSceneStart() {
    instance = engine::Ref<ReactionManager>(this);
    // Emptied first, so a repeated scene start does not report its own earlier entries as
    // duplicates.
    emotionHolder.clear();
    for (const EmotionalReaction& entry : reactionsList) {
        const auto [it, added] = emotionHolder.emplace(entry.linkedEmotion, EmotionData{entry.linkedSprite, entry.emotionAnimNumber});
        if (!added)
            engine::Log::Error("ReactionManager.OnSceneStart() : the emotion {0} is listed twice; the first entry is kept",
                               static_cast<int>(entry.linkedEmotion));
    }
}

const ReactionManager::EmotionData* ReactionManager::Find(Emotions emotion) const {
    const auto it = emotionHolder.find(emotion);
    return it == emotionHolder.end() ? nullptr : &it->second;
}
