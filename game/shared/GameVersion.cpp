// The game library's own translation unit until the game's classes arrive.
namespace game {
const char* VersionText() { return TILLFOLK_VERSION; }
}  // namespace game
