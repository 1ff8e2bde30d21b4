#pragma once
// The emotions a worker's bubble can show; Null asks for a random one.
enum class Emotions { Null = -1, Neutral = 0, Happy = 1, Disgust = 2, Sad = 3, Mad = 4, Anger = 5, Rage = 6 };
