#pragma once
// What stays on screen while playing: the joystick that shows where a drag began, the player's
// stock, the sales-goal balloon over the shop, and the first stage's tutorial.
#include <string>

namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;
namespace GameObjects {
class ContributionBalloon;
class ItemCountRow;
}  // namespace GameObjects

namespace scene::build {

// Hands the joystick to the player's movement. @warning needs BuildPlayer first.
void BuildHud(engine::Scene& scene, engine::Transform& canvas, Game& game);
void BuildTutorial(engine::Scene& scene);
// The screen column of what the player carries, handed to the controller.
void BuildStockPanel(engine::Scene& scene, engine::Transform& canvas, Game& game);
// The balloon over the pizza shop of what the stage's goal still needs. @warning needs BuildShop first.
void BuildSalesGoalBalloon(engine::Scene& scene, Game& game);
// Which icons a balloon row carries: every object costs each frame, so a balloon that never shows
// a kind leaves its icons out (the row shows no icon for a kind it lacks).
struct BalloonRowIcons {
    bool wheat = true;
    bool flour = true;
    bool pizzas = true;
    bool toppings = true;
};
// Row `index` (from the top) of a count balloon's world canvas: the icons of the kinds it may show,
// one at a time, and the count beside them.
GameObjects::ItemCountRow& BalloonRow(engine::Scene& scene, engine::Transform& balloon, int index,
                                      BalloonRowIcons icons = {});
// The balloon over a contribution area; its area hides it until it shows what is still needed.
// `sellsSteps`: the factory shop's, which shows what each step brings; a facility's shows its level.
// `owner` names it in the state document's screen.
GameObjects::ContributionBalloon& BuildContributionBalloon(engine::Scene& scene, engine::Transform& area,
                                                           std::string owner, bool sellsSteps);

}  // namespace scene::build
