#pragma once
// The HUD's answers to what the player does: "MAX" over a full stack, counts of the item list that
// pop as they rise, coins flying from a sale to the progress bar. After the stock panel and the
// guide (whose bar the coins fly to).
class Game;
namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace scene::build {

void BuildFeedback(engine::Scene& scene, engine::Transform& canvas, Game& game);

}  // namespace scene::build
