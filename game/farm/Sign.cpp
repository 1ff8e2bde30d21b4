/*
 * Works out the sign's grid cell once at scene start, then on each OnFrame walks up that column
 * from the cell above and hands the first planted crop's picture to the renderer. No result is
 * kept between frames, so planting and harvesting show without any notification.
 */
#include "game/farm/Sign.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/farm/Manager.h"
#include "game/shared/Item.h"
#include "game/shared/PlantData.h"

void Sign::OnSceneStart() {
    if (const Manager* m = Manager::Find()) farmTile = m->farmTilemap;
    if (const engine::Tilemap* map = farmTile.Get()) startPos = map->WorldToCell(transform().position());
}

void Sign::OnFrame() {
    const Manager* m = Manager::Find();
    if (!m) return;
    for (int y = startPos.y + 1;; ++y) {
        const std::shared_ptr<Manager::FarmTileData>& cell = m->GetFarmTileAt(startPos.x, y);
        if (!cell) break;
        if (!cell->isPlanted || !cell->cropData) continue;
        const PlantData& crop = *cell->cropData;
        engine::SpritePtr sprite = crop.displaySprite;
        // A crop without its own picture borrows its main output's; with neither, null goes to the
        // sign and cells further up are not tried.
        if (!sprite) {
            if (const Item* main = crop.output_Main.get()) sprite = main->displaySprite;
        }
        SetPlantSprite(std::move(sprite));
        return;
    }
    SetPlantSprite(nullptr);
}

void Sign::SetPlantSprite(engine::SpritePtr sprite) {
    if (engine::SpriteRenderer* r = displayPlantRender.Get()) r->SetSprite(std::move(sprite));
}
